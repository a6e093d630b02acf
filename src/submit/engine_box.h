#pragma once
#include <string_view>

#include "send/send_dialog.h"
#include "ui/ui_port.h"

namespace vlrs {

// Every box of the engines comes with the default pointer, never under the hourglass.
inline ui::Answer EngineBox(SendDialog& dialog, std::string_view text, ui::Buttons buttons, ui::Icon icon,
                            std::string_view title = ui::kMessageTitle) {
  dialog.setPointer(ui::Pointer::Default);
  return dialog.messageBox(text, buttons, icon, title);
}

}  // namespace vlrs
