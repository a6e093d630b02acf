#pragma once

namespace vlrs {

class Context;

// Makes the submission engines of this layer the send form's SendEngine. The row-wise send (and the
// grouped send behind "Advance Options") is SendSMS; the filtered send is not built yet: SendFilterSMS
// shows nothing and gives false.
void InstallSendEngines(Context& ctx);

}  // namespace vlrs
