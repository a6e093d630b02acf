#pragma once

namespace vlrs {

class Context;

// Makes the send form with the submission engines of this layer: SendSMS is the row-wise send (and
// the grouped send behind "Advance Options"), SendFilterSMS the filtered send.
void InstallSendEngines(Context& ctx);

}  // namespace vlrs
