#pragma once
// Whether a control's caption fits the room its window gives it, measured with GDI in a given font:
// a label's text as it wraps inside the label, a button's or box's caption on one line beside what
// the control draws itself (border, check mark, drop-down button).
#include <windows.h>

#include <string>

#include "ui/control.h"

namespace vlrs::excel {

// The kinds whose caption is text drawn inside the control.
bool ShowsCaptionText(ui::ControlKind kind);

struct CaptionRoom {
  SIZE need{};
  SIZE room{};
  bool fits() const { return need.cx <= room.cx && need.cy <= room.cy; }
};

// The control window's caption measured in `font` (the window's own when null).
CaptionRoom MeasureCaption(HWND control, ui::ControlKind kind, const std::wstring& text,
                           HFONT font = nullptr);

}  // namespace vlrs::excel
