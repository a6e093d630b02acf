#pragma once
// The captions a dialog on screen cuts: every visible label, button, box and drop-down whose text, measured
// with GDI in the font the control draws with, needs more room than the control has.
#include <windows.h>

#include <string>
#include <vector>

#include "excel/caption_fit.h"
#include "win/wide_text.h"

namespace vlrs::testing {

struct CaptionWalk {
  std::string where;
  std::vector<std::string> cuts;
};

inline BOOL CALLBACK CheckCaption(HWND h, LPARAM p) {
  auto& walk = *reinterpret_cast<CaptionWalk*>(p);
  if (!IsWindowVisible(h)) return TRUE;
  wchar_t className[32] = {};
  GetClassNameW(h, className, 32);
  const LONG style = GetWindowLongW(h, GWL_STYLE);
  ui::ControlKind kind;
  if (lstrcmpiW(className, L"Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT) {
    kind = ui::ControlKind::Label;
  } else if (lstrcmpiW(className, L"ComboBox") == 0) {
    kind = ui::ControlKind::ComboBox;
  } else if (lstrcmpiW(className, L"Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        kind = ui::ControlKind::Button;
        break;
      case BS_AUTOCHECKBOX:
        kind = ui::ControlKind::CheckBox;
        break;
      case BS_RADIOBUTTON:
        kind = ui::ControlKind::OptionButton;
        break;
      default:
        return TRUE;
    }
  } else {
    return TRUE;
  }
  const int length = GetWindowTextLengthW(h);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(h, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  // Blanks at the end show nothing.
  while (!text.empty() && text.back() == L' ') text.pop_back();
  const excel::CaptionRoom fit = excel::MeasureCaption(h, kind, text);
  if (!text.empty() && !fit.fits()) {
    walk.cuts.push_back(walk.where + " \"" + win::Narrow(text) + "\" needs " + std::to_string(fit.need.cx) +
                        "x" + std::to_string(fit.need.cy) + " px, has " + std::to_string(fit.room.cx) + "x" +
                        std::to_string(fit.room.cy));
  }
  return TRUE;
}

inline std::vector<std::string> CaptionCuts(HWND dialog, const std::string& where) {
  CaptionWalk walk{where, {}};
  EnumChildWindows(dialog, &CheckCaption, reinterpret_cast<LPARAM>(&walk));
  return walk.cuts;
}

}  // namespace vlrs::testing
