#pragma once
#include <string_view>

#include "ui/ui_port.h"

namespace vlrs {

// Every box of the engines comes with the default pointer, never under the hourglass.
inline ui::Answer EngineBox(ui::Ui& ui, std::string_view text, ui::Buttons buttons, ui::Icon icon,
                            std::string_view title = ui::kMessageTitle) {
  ui.setPointer(ui::Pointer::Default);
  return ui.messageBox(text, buttons, icon, title);
}

}  // namespace vlrs
