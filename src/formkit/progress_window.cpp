/*
 * Reaches the progress window through the Context by its type. The setters and unload ask isOpen
 * first, because fetching the form would load a closed window again; show fetches it
 * unconditionally.
 */
#include "formkit/progress_window.h"

#include <string>

#include "formkit/frm_display.h"
#include "shell/context.h"

namespace vlrs {

void ProgressWindow::show(std::string_view text) {
  frmDisplay& window = ctx_.form<frmDisplay>();
  // The text is in place before the window appears.
  window.Label1.setCaption(std::string(text));
  ctx_.ui().showModeless(window);
}

bool ProgressWindow::isOpen() const {
  return ctx_.isFormLoaded<frmDisplay>();
}

void ProgressWindow::setText(std::string_view text) {
  if (isOpen()) ctx_.form<frmDisplay>().Label1.setCaption(std::string(text));
}

void ProgressWindow::setCancelVisible(bool visible) {
  if (isOpen()) ctx_.form<frmDisplay>().Cancel_Process.setVisible(visible);
}

void ProgressWindow::unload() {
  if (isOpen()) ctx_.form<frmDisplay>().unload();
}

}  // namespace vlrs
