#pragma once
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// The progress window of long operations: a text and a Cancel button that only the row-wise send
// shows and polls (through CancelRequested).
class frmDisplay : public ui::Form {
 public:
  explicit frmDisplay(Context& ctx);

  ui::Button Cancel_Process;
  ui::Label Label1;

  // Asks the running operation to stop and closes the window.
  void Cancel_Process_Click();

 private:
  Context& ctx_;
};

}  // namespace vlrs
