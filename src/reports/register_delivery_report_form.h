#pragma once

namespace vlrs {

class Connect;
class Context;

// Lets the add-in's "Delivery Report" commands open frmDR: hand it the application, then show it
// modeless. The Context must outlive the add-in.
void RegisterDeliveryReportForm(Connect& connect, Context& ctx);

}  // namespace vlrs
