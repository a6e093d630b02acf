#pragma once

namespace vlrs {

class Connect;
class Context;

// Lets the add-in's "Send SMS" commands open frmSendSMS: show it modeless, then hand it the
// application. The Context must outlive the add-in.
void RegisterSendForm(Connect& connect, Context& ctx);

}  // namespace vlrs
