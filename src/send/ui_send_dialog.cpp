/*
 * Passes boxes, pointer changes and event pumping on to the Context's UI, which is fetched at each
 * call, so a UI set later is used at once.
 */
#include "send/ui_send_dialog.h"

#include "shell/context.h"

namespace vlrs {

ui::Answer UiSendDialog::messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                                    std::string_view title) {
  return ctx_.ui().messageBox(text, buttons, icon, title);
}

ui::Pointer UiSendDialog::pointer() {
  return ctx_.ui().pointer();
}

void UiSendDialog::setPointer(ui::Pointer pointer) {
  ctx_.ui().setPointer(pointer);
}

void UiSendDialog::pumpEvents() {
  ctx_.ui().pumpEvents();
}

}  // namespace vlrs
