/*
 * Lays out the progress window and turns a click on its button into a flag in the shared Context
 * state, which remains readable after the window unloads.
 */
#include "formkit/frm_display.h"

#include "shell/context.h"

namespace vlrs {

frmDisplay::frmDisplay(Context& ctx)
    : ui::Form("frmDisplay"), Cancel_Process(*this, "Cancel_Process"), Label1(*this, "Label1"), ctx_(ctx) {
  setCaption("");
  setWidth(5280);
  setHeight(1860);

  Label1.setCaption("Delivery Report is retrieving please wait");
  Label1.setGeometry({240, 240, 4800, 615});

  Cancel_Process.setCaption("&Cancel");
  Cancel_Process.setGeometry({1920, 960, 1215, 375});
  // Starts hidden; ProgressWindow::setCancelVisible shows it.
  Cancel_Process.setVisible(false);
  Cancel_Process.onClick = [this] { Cancel_Process_Click(); };
}

void frmDisplay::Cancel_Process_Click() {
  ctx_.state.CancelRequested = true;
  unload();
}

}  // namespace vlrs
