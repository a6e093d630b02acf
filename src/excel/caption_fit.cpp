#include "excel/caption_fit.h"

namespace vlrs::excel {

namespace {

// What a button keeps for its border and focus mark; a box for its check mark and the gap after it.
constexpr int kButtonMarginPx = 6;
constexpr int kMarkGapPx = 4;

}  // namespace

bool ShowsCaptionText(ui::ControlKind kind) {
  return kind == ui::ControlKind::Label || kind == ui::ControlKind::Button ||
         kind == ui::ControlKind::CheckBox || kind == ui::ControlKind::OptionButton ||
         kind == ui::ControlKind::ComboBox;
}

CaptionRoom MeasureCaption(HWND control, ui::ControlKind kind, const std::wstring& text, HFONT font) {
  RECT client{};
  GetClientRect(control, &client);
  CaptionRoom out;
  out.room = {client.right - client.left, client.bottom - client.top};
  if (text.empty()) return out;
  if (!font) font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT need{0, 0, out.room.cx, 0};
  if (kind == ui::ControlKind::Label) {
    // Labels wrap at word breaks; a word longer than the label sticks out.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_SINGLELINE);
    if (kind == ui::ControlKind::Button) {
      out.room.cx -= kButtonMarginPx;
      out.room.cy -= kButtonMarginPx / 2;
    } else if (kind == ui::ControlKind::ComboBox) {
      // Beside the drop-down button; the box takes the height of its face.
      out.room.cx -= GetSystemMetrics(SM_CXVSCROLL) + kButtonMarginPx;
      out.room.cy = need.bottom - need.top;
    } else {
      out.room.cx -= GetSystemMetrics(SM_CXMENUCHECK) + kMarkGapPx;
    }
  }
  out.need = {need.right - need.left, need.bottom - need.top};
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return out;
}

}  // namespace vlrs::excel
