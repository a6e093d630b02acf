#pragma once
#include <functional>

namespace vlrs {

class Application;

// How the add-in opens the forms of the layers above it. The add-in makes the checks (workbook,
// login) and then calls the member; the layer that owns the form registers the member with
// Connect::forms() when the front end wires everything. Until then a member shows nothing.
struct AddinForms {
  using WorkbookForm = std::function<void(Application& app)>;
  using PlainForm = std::function<void()>;

  // frmSendSMS: show it modeless, then hand it the application (ExcelObj), in that order.
  WorkbookForm showSendSMS = [](Application&) {};
  // frmDR: hand it the application (ExcelObj), then show it modeless.
  WorkbookForm showDeliveryReport = [](Application&) {};
  // frmScheduler: show it modeless; it loads its job list itself.
  PlainForm showScheduler = [] {};
  // frmClient_MNO_Map: hand it the application (ExcelObj), then show it modeless.
  WorkbookForm showFillMobileNumbers = [](Application&) {};
};

}  // namespace vlrs
