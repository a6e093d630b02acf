/*
 * Shows the toolkit's forms as real Windows dialogs and keeps the two in step. FormWindow builds a
 * dialog template in memory from a form's controls, creates the dialog, and then observes the form
 * and each control so that model changes are copied to the window. In the other direction, window
 * messages pass through Proc and guarded to command or notify, which update the model or fire its
 * events. The syncing_ flag keeps the first direction from setting off the second. FormWindows
 * owns one FormWindow per form, runs the modal loop and offers an input box built as an ordinary
 * form.
 */
#include "excel/form_windows.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <utility>
#include <vector>

#include "account/handler_error.h"
#include "excel/caption_fit.h"
#include "ui/controls.h"
#include "win/wide_text.h"

namespace vlrs::excel {

using win::Narrow;
using win::Widen;

namespace {

// There are 1440 twips to the inch, so 15 per pixel holds at 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;
// A control's dialog id is this number plus its index in the form's control list. It lies above
// IDOK (1) and IDCANCEL (2), so those ids stay free for Enter and Esc.
constexpr int kFirstControlId = 1000;
// What a form's size counts beyond its inside: borders and title bar.
constexpr int kBorderWidthTwips = 120;
constexpr int kBorderHeightTwips = 450;

// The division drops the remainder: 120 twips give 8 pixels, 134 give 8 as well.
int Px(int twips) {
  return twips / kTwipsPerPixel;
}

// A dialog template in memory: DLGTEMPLATE, then one DLGITEMTEMPLATE per item, each DWORD-aligned.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, int items) {
    align();
    // WS_VISIBLE is left out, so the dialog stays hidden until show(). DS_SETFONT obliges the
    // template to carry a point size and a face name after the caption.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    put32(style);
    put32(0);  // extended style
    put16(static_cast<WORD>(items));
    put16(0);  // x, y, cx, cy: the dialog is sized in pixels when it starts
    put16(0);
    put16(100);
    put16(100);
    put16(0);  // no menu
    put16(0);  // the standard dialog class
    putText(caption);
    put16(8);
    putText(L"MS Shell Dlg");
  }
  // A predefined class by its number (0x80 button ... 0x85 combo box) or a class name.
  void addItem(DWORD style, WORD id, const std::wstring& className, WORD classAtom,
               const std::wstring& text) {
    // Each item must start on a DWORD boundary. With the caption "Hi!" the header takes 29 words,
    // so one zero word is added and the first item starts at word 30; with "Hi" it takes 28 and
    // needs none.
    align();
    put32(style | WS_CHILD);
    put32(0);
    for (int i = 0; i < 4; ++i) put16(i < 2 ? 0 : 10);  // placed in pixels once created
    put16(id);
    if (classAtom != 0) {
      // 0xFFFF says that the next word is the number of a predefined class and not the start of a
      // class name.
      put16(0xFFFF);
      put16(classAtom);
    } else {
      putText(className);
    }
    putText(text);
    put16(0);  // no creation data
  }
  // The pointer leads into words_, so it is good only until the next addItem and while the
  // template exists.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void put16(WORD w) { words_.push_back(w); }
  void put32(DWORD d) {
    // Low word first, as a DWORD lies in memory on Windows.
    put16(LOWORD(d));
    put16(HIWORD(d));
  }
  void putText(const std::wstring& s) {
    for (wchar_t c : s) put16(static_cast<WORD>(c));
    put16(0);
  }
  void align() {
    if (words_.size() % 2) put16(0);
  }
  std::vector<WORD> words_;
};

constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kListBoxClass = 0x83,
               kComboBoxClass = 0x85;

// One mapping per control kind: the window class and its styles.
struct ItemKind {
  // A nonzero atom wins and className is then ignored. The tab strip and the list view have no
  // predefined number, so they leave it at 0 and give a name.
  WORD atom = 0;
  std::wstring className;
  DWORD style = 0;
};

ItemKind KindOf(const ui::Control& c) {
  switch (c.kind()) {
    case ui::ControlKind::TextBox: {
      const auto& t = static_cast<const ui::TextBox&>(c);
      // A multi-line box wraps its lines; a single line scrolls sideways.
      DWORD style = WS_BORDER | WS_TABSTOP;
      // ES_WANTRETURN makes Enter start a new line in a multi-line box instead of pressing the
      // default button.
      style |= t.multiLine() ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL : ES_AUTOHSCROLL;
      if (t.passwordChar()) style |= ES_PASSWORD;
      if (t.locked()) style |= ES_READONLY;
      return {kEditClass, {}, style};
    }
    case ui::ControlKind::Label:
      return {kStaticClass, {}, SS_LEFT | SS_NOPREFIX};
    case ui::ControlKind::Button: {
      const auto& b = static_cast<const ui::Button&>(c);
      return {kButtonClass,
              {},
              static_cast<DWORD>(WS_TABSTOP | (b.isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))};
    }
    case ui::ControlKind::CheckBox:
      return {kButtonClass, {}, WS_TABSTOP | BS_AUTOCHECKBOX};
    case ui::ControlKind::OptionButton:
      // The non-automatic radio style leaves the mark alone when clicked; it is set by syncControl
      // from the model's value.
      return {kButtonClass, {}, WS_TABSTOP | BS_RADIOBUTTON};
    case ui::ControlKind::ComboBox: {
      const auto& b = static_cast<const ui::ComboBox&>(c);
      return {kComboBoxClass,
              {},
              static_cast<DWORD>(
                  WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                  (b.style() == ui::ComboBox::Style::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN))};
    }
    case ui::ControlKind::ListBox:
      // Without LBS_NOTIFY the list would not send the selection and double-click codes that
      // command() waits for.
      return {kListBoxClass, {}, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY};
    case ui::ControlKind::Frame:
      return {kButtonClass, {}, BS_GROUPBOX};
    case ui::ControlKind::TabStrip:
      return {0, WC_TABCONTROLW, WS_TABSTOP};
    case ui::ControlKind::ListView:
      return {0, WC_LISTVIEWW, WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS};
    case ui::ControlKind::WebBrowser:
      return {kStaticClass, {}, SS_SUNKEN | SS_CENTER};
    case ui::ControlKind::Picture:
      return {kStaticClass, {}, SS_ETCHEDFRAME};
  }
  return {kStaticClass, {}, 0};
}

// The control's position inside the dialog: its own plus its containers'.
RECT PixelRect(const ui::Control& c) {
  // In the window every control is a direct child of the dialog, even one that sits in a frame, so
  // the offsets of its containers have to be added. A control at 150 in a frame at 300 lands at
  // 450 twips, or pixel 30. The right and bottom edges are converted from the twips sum, so
  // rounding does not add up.
  int left = c.geometry().left;
  int top = c.geometry().top;
  for (const ui::Control* frame = c.container(); frame; frame = frame->container()) {
    left += frame->geometry().left;
    top += frame->geometry().top;
  }
  return {Px(left), Px(top), Px(left + c.geometry().width), Px(top + c.geometry().height)};
}

}  // namespace

// One form on screen.
class FormWindow {
 public:
  // Creating the dialog runs build() from inside WM_INITDIALOG, so the first synchronisation is
  // done before any observer is registered. The dialog and the observers keep this object's
  // address, so it must not move; FormWindows holds it through a unique_ptr for that reason.
  FormWindow(FormWindows& windows, ui::Ui& ui, ui::Form& form, HWND owner)
      : windows_(windows), ui_(ui), form_(form) {
    const auto& controls = form.controls();
    DialogTemplate tmpl(Widen(form.caption()), static_cast<int>(controls.size()));
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ItemKind kind = KindOf(*controls[i]);
      // Ids follow list order, and item(), command() and notify() turn them back into an index.
      // The form's control list therefore has to keep its order while the window exists.
      tmpl.addItem(kind.style, static_cast<WORD>(kFirstControlId + i), kind.className, kind.atom,
                   Widen(controls[i]->caption()));
    }
    hwnd_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), tmpl.get(), owner, &FormWindow::Proc,
                                       reinterpret_cast<LPARAM>(this));
    formObserver_ = form_.observe([this](ui::Form&) { syncForm(); });
    for (ui::Control* c : controls) {
      controlObservers_.push_back({c, c->observe([this](ui::Control& changed) { syncControl(changed); })});
    }
  }
  ~FormWindow() { destroy(); }

  HWND hwnd() const { return hwnd_; }
  bool gone() const { return hwnd_ == nullptr; }

  // The window goes; the model is let go of.
  void destroy() {
    if (!hwnd_) return;
    // The observers go first, so later model changes no longer reach this object. Then hwnd_ is
    // cleared before DestroyWindow, which sends further messages: Proc sees that the handle no
    // longer matches and ignores them. A repeated call returns at the top.
    form_.unobserve(formObserver_);
    for (auto& [control, id] : controlObservers_) control->unobserve(id);
    controlObservers_.clear();
    HWND h = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(h);
    releaseFonts();
  }
  // The form was destroyed while on screen: only the window goes.
  void abandon() {
    // The observer list is dropped without calling unobserve, because the controls it points to
    // may no longer exist. Clearing hwnd_ also makes the destructor's destroy() return before it
    // touches the form.
    controlObservers_.clear();
    HWND h = std::exchange(hwnd_, nullptr);
    if (h) DestroyWindow(h);
    releaseFonts();
  }

  void show() {
    if (!hwnd_) return;
    // May destroy the window when the form is not loaded or not marked as shown; the calls after
    // it then get a null handle.
    syncForm();
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
  }

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
      SetWindowLongPtrW(hwnd, DWLP_USER, lp);
      auto* self = reinterpret_cast<FormWindow*>(lp);
      // build() finds the controls through hwnd_, and CreateDialogIndirectParamW has not returned
      // yet, so the handle must be stored here.
      self->hwnd_ = hwnd;
      self->build();
      return TRUE;
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // Messages that come before WM_INITDIALOG find no object, and those sent during destruction
    // find a cleared hwnd_. Both are left to the default dialog handling.
    if (!self || self->hwnd_ != hwnd) return FALSE;
    switch (msg) {
      case WM_COMMAND:
        self->guarded([&] { self->command(LOWORD(wp), HIWORD(wp)); });
        return TRUE;
      case WM_NOTIFY:
        self->guarded([&] { self->notify(*reinterpret_cast<NMHDR*>(lp)); });
        return TRUE;
      case WM_CLOSE:
        // The window is not destroyed here. The model decides: if close() leaves the form unloaded
        // or hidden, syncForm takes the window down, and if it does not, the window stays.
        self->guarded([&] { self->form_.close(); });
        return TRUE;
    }
    return FALSE;
  }

  // An event handler's error is shown as the form toolkit shows it, and the form stays.
  template <class F>
  void guarded(F&& f) {
    // Filling a control from the model makes Windows send the same notifications as the user
    // would. Passing them on would write half-filled state back into the model and fire its
    // events.
    if (syncing_) return;
    try {
      f();
    } catch (...) {
      ui_.critical(CurrentHandlerError().description);
    }
  }

  HWND item(std::size_t index) const { return GetDlgItem(hwnd_, static_cast<int>(kFirstControlId + index)); }
  std::size_t indexOf(const ui::Control& c) const {
    const auto& controls = form_.controls();
    return static_cast<std::size_t>(std::find(controls.begin(), controls.end(), &c) - controls.begin());
  }

  void build() {
    // The form's size includes the designer's borders, so these are taken off and the real ones
    // added. A form of 6180 by 2400 twips has an inside of 6060 by 1950, that is 404 by 130
    // pixels, and AdjustWindowRectEx enlarges that by the frame this dialog really has.
    RECT frame{0, 0, Px(form_.width() - kBorderWidthTwips), Px(form_.height() - kBorderHeightTwips)};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const auto& controls = form_.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ui::Control& c = *controls[i];
      const RECT r = PixelRect(c);
      // A combo box's window height includes its dropped-down list. A box 20 pixels high is given
      // 160, or the list would have no room to open.
      const int height = c.kind() == ui::ControlKind::ComboBox ? (r.bottom - r.top) * 8 : r.bottom - r.top;
      SetWindowPos(item(i), HWND_BOTTOM, r.left, r.top, r.right - r.left, height, SWP_NOACTIVATE);
      if (c.kind() == ui::ControlKind::Frame)
        SetWindowPos(item(i), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      if (c.kind() == ui::ControlKind::ListView) {
        ListView_SetExtendedListViewStyle(item(i), LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
      }
    }
    // Frames stay behind what they hold.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i]->kind() != ui::ControlKind::Frame)
        SetWindowPos(item(i), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (ui::Control* c : controls) syncControl(*c);
  }

  void syncForm() {
    if (!hwnd_) return;
    if (!form_.isLoaded() || !form_.isShown()) {
      // Hidden or unloaded: the window goes (the list of windows drops it later).
      destroy();
      return;
    }
    SetWindowTextW(hwnd_, Widen(form_.caption()).c_str());
  }

  void syncControl(ui::Control& c) {
    if (!hwnd_) return;
    // For a control that is not in the form, indexOf returns the list's size. No dialog item has
    // that id, so the handle is null and nothing happens.
    const std::size_t index = indexOf(c);
    HWND h = item(index);
    if (!h) return;
    syncing_ = true;
    const std::wstring caption = Widen(c.caption());
    switch (c.kind()) {
      case ui::ControlKind::ComboBox: {
        const auto& combo = static_cast<const ui::ComboBox&>(c);
        SendMessageW(h, CB_RESETCONTENT, 0, 0);
        for (const std::string& entry : combo.items())
          SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
        // An index of -1 clears the selection. Selecting also changes the edit field, so the
        // model's text is written after it. A pure drop-down list takes its text from the
        // selection and needs no such step.
        SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(combo.listIndex()), 0);
        if (combo.style() != ui::ComboBox::Style::DropDownList) SetWindowTextW(h, caption.c_str());
        break;
      }
      case ui::ControlKind::ListBox: {
        const auto& list = static_cast<const ui::ListBox&>(c);
        SendMessageW(h, LB_RESETCONTENT, 0, 0);
        for (const std::string& entry : list.items())
          SendMessageW(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
        SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(list.listIndex()), 0);
        break;
      }
      case ui::ControlKind::CheckBox:
        SetWindowTextW(h, caption.c_str());
        SendMessageW(h, BM_SETCHECK,
                     static_cast<const ui::CheckBox&>(c).checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ui::ControlKind::OptionButton:
        SetWindowTextW(h, caption.c_str());
        SendMessageW(h, BM_SETCHECK,
                     static_cast<const ui::OptionButton&>(c).value() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ui::ControlKind::TabStrip: {
        const auto& tabs = static_cast<const ui::TabStrip&>(c);
        TabCtrl_DeleteAllItems(h);
        for (std::size_t t = 0; t < tabs.tabs().size(); ++t) {
          std::wstring text = Widen(tabs.tabs()[t]);
          TCITEMW tab{};
          tab.mask = TCIF_TEXT;
          tab.pszText = text.data();
          SendMessageW(h, TCM_INSERTITEMW, t, reinterpret_cast<LPARAM>(&tab));
        }
        TabCtrl_SetCurSel(h, tabs.selectedIndex());
        break;
      }
      case ui::ControlKind::ListView:
        syncListView(h, static_cast<const ui::ListView&>(c));
        break;
      default: {
        // Edits keep the caret when the text is what the user typed.
        wchar_t shown[2048];
        GetWindowTextW(h, shown, static_cast<int>(std::size(shown)));
        if (caption != shown) SetWindowTextW(h, caption.c_str());
      }
    }
    if (ShowsCaptionText(c.kind())) fitCaption(h, c.kind(), caption);
    ShowWindow(h, c.effectivelyVisible() ? SW_SHOWNA : SW_HIDE);
    EnableWindow(h, c.enabled());
    syncing_ = false;
  }

  // The designer placed captions for its own face; where the dialog's face is wider, a caption that
  // would wrap or be cut gets the same face smaller, down to three quarters of its size.
  void fitCaption(HWND h, ui::ControlKind kind, const std::wstring& caption) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    HFONT chosen = dialogFont;
    LOGFONTW face{};
    if (dialogFont && GetObjectW(dialogFont, sizeof face, &face) == sizeof face &&
        !MeasureCaption(h, kind, caption, dialogFont).fits()) {
      // The height may be negative (character height) or positive (cell height), so its size is
      // taken here and fontOfHeight puts the sign back. From 16 pixels the loop tries 15, 14, 13
      // and 12; from 11 it tries 10, 9 and 8. It never goes below 6, and if nothing fits the
      // smallest size tried is used.
      const int from = face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
      for (int px = from - 1; px >= std::max(6, from * 3 / 4); --px) {
        chosen = fontOfHeight(face, px);
        if (MeasureCaption(h, kind, caption, chosen).fits()) break;
      }
    }
    // Runs for captions that fit as well, so a control whose caption became shorter returns to the
    // dialog's font. The font is sent only if it differs, which avoids a needless repaint.
    if (reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)) != chosen)
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
  }

  HFONT fontOfHeight(LOGFONTW face, int px) {
    // One font per height is shared by the controls of this window. Controls do not own the font
    // they are given, so it is kept until releaseFonts(), which runs after the window is
    // destroyed.
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    face.lfHeight = face.lfHeight < 0 ? -px : px;
    return fonts_.emplace(px, CreateFontIndirectW(&face)).first->second;
  }

  void releaseFonts() {
    for (auto& [px, font] : fonts_) DeleteObject(font);
    fonts_.clear();
  }

  static void syncListView(HWND h, const ui::ListView& view) {
    // Deletes the first column until the call fails, which means that none is left. Columns are
    // rebuilt before rows because the cell texts need them to exist.
    while (ListView_DeleteColumn(h, 0)) {
    }
    ListView_DeleteAllItems(h);
    for (std::size_t col = 0; col < view.columns().size(); ++col) {
      std::wstring text = Widen(view.columns()[col].caption);
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.pszText = text.data();
      column.cx = Px(view.columns()[col].width);
      SendMessageW(h, LVM_INSERTCOLUMNW, col, reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t row = 0; row < view.rows().size(); ++row) {
      const auto& cells = view.rows()[row];
      // Cells beyond the last column are ignored: a row of five cells in a list of three columns
      // shows three. The first cell inserts the row and the others fill in its further columns.
      for (std::size_t col = 0; col < cells.size() && col < view.columns().size(); ++col) {
        std::wstring text = Widen(cells[col]);
        LVITEMW cell{};
        cell.mask = LVIF_TEXT;
        cell.iItem = static_cast<int>(row);
        cell.iSubItem = static_cast<int>(col);
        cell.pszText = text.data();
        SendMessageW(h, col == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
      }
    }
    if (view.selectedIndex() >= 0)
      ListView_SetItemState(h, view.selectedIndex(), LVIS_SELECTED | LVIS_FOCUSED,
                            LVIS_SELECTED | LVIS_FOCUSED);
  }

  // Enter and Esc press the default and the cancel button.
  ui::Control* buttonWhere(bool isDefault) const {
    for (ui::Control* c : form_.controls()) {
      // Hidden and disabled buttons are passed over, so Enter and Esc cannot press what the user
      // could not click. The first match in list order wins.
      if (c->kind() != ui::ControlKind::Button || !c->effectivelyVisible() || !c->enabled()) continue;
      const auto& b = static_cast<const ui::Button&>(*c);
      if (isDefault ? b.isDefault() : b.isCancel()) return c;
    }
    return nullptr;
  }

  void command(int id, int code) {
    // The dialog manager reports Enter and Esc under these ids. Esc closes the form if no cancel
    // button is available; Enter without a default button does nothing.
    if (id == IDOK || id == IDCANCEL) {
      if (ui::Control* b = buttonWhere(id == IDOK))
        b->click();
      else if (id == IDCANCEL)
        form_.close();
      return;
    }
    const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
    // Tested on the signed id as well, since an id below 1000 would turn into a huge index.
    if (id < kFirstControlId || index >= form_.controls().size()) return;
    ui::Control& c = *form_.controls()[index];
    HWND h = item(index);
    switch (c.kind()) {
      case ui::ControlKind::Button:
        if (code == BN_CLICKED) c.click();
        break;
      case ui::ControlKind::CheckBox:
        if (code == BN_CLICKED)
          static_cast<ui::CheckBox&>(c).setValue(SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        break;
      case ui::ControlKind::OptionButton:
        if (code == BN_CLICKED) static_cast<ui::OptionButton&>(c).setValue(true);
        break;
      case ui::ControlKind::TextBox:
        // The model follows each keystroke, so its text is already current when a button is
        // clicked. The change comes back through syncControl, which leaves the edit alone when the
        // text is the same.
        if (code == EN_CHANGE) static_cast<ui::TextBox&>(c).setText(textOf(h));
        break;
      case ui::ControlKind::ComboBox:
        if (code == CBN_SELCHANGE)
          static_cast<ui::ComboBox&>(c).setListIndex(static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0)));
        else if (code == CBN_EDITCHANGE)
          static_cast<ui::ComboBox&>(c).setText(textOf(h));
        break;
      case ui::ControlKind::ListBox:
        if (code == LBN_SELCHANGE)
          static_cast<ui::ListBox&>(c).setListIndex(static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0)));
        else if (code == LBN_DBLCLK)
          c.dblClick();
        break;
      default:
        break;
    }
  }

  void notify(const NMHDR& header) {
    // An id below 1000 wraps round to a very large index, which the next test rejects.
    const std::size_t index = static_cast<std::size_t>(header.idFrom - kFirstControlId);
    if (index >= form_.controls().size()) return;
    ui::Control& c = *form_.controls()[index];
    if (c.kind() == ui::ControlKind::TabStrip && header.code == TCN_SELCHANGE) {
      static_cast<ui::TabStrip&>(c).select(TabCtrl_GetCurSel(header.hwndFrom));
    } else if (c.kind() == ui::ControlKind::ListView && header.code == LVN_ITEMCHANGED) {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // The list view also reports rows that lose the selection, and other state changes. Moving
      // from row 2 to row 5 passes on just row 5, the one whose selected bit was newly set.
      if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
        static_cast<ui::ListView&>(c).select(change.iItem);
    }
  }

  static std::string textOf(HWND h) {
    const int length = GetWindowTextLengthW(h);
    // One extra character makes room for the terminator that GetWindowTextW writes; resize then
    // cuts it off. For "abc" the buffer holds 4 characters and the result 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(h, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return Narrow(text);
  }

  FormWindows& windows_;
  ui::Ui& ui_;
  ui::Form& form_;
  HWND hwnd_ = nullptr;
  int formObserver_ = 0;
  std::vector<std::pair<ui::Control*, int>> controlObservers_;
  std::map<int, HFONT> fonts_;  // the smaller faces fitted captions use, by pixel height
  bool syncing_ = false;
};

FormWindows::FormWindows(ui::Ui& ui, void* owner) : ui_(ui), owner_(owner) {
  // Registers the window classes of the tab strip and the list view. A dialog whose template names
  // an unregistered class is not created at all.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
}

FormWindows::~FormWindows() {
  // The forms may be gone already: only the windows are closed.
  for (auto& [form, window] : windows_) window->abandon();
}

FormWindow& FormWindows::windowFor(ui::Form& form) {
  // Windows of forms that were hidden or unloaded are dropped here, outside their own handlers.
  for (auto it = windows_.begin(); it != windows_.end();) {
    it = it->second->gone() ? windows_.erase(it) : std::next(it);
  }
  // Windows are found by the form's address. A form shown again after hiding gets a new window,
  // because its old one was dropped just above.
  auto it = windows_.find(&form);
  if (it == windows_.end()) {
    it = windows_.emplace(&form, std::make_unique<FormWindow>(*this, ui_, form, static_cast<HWND>(owner_)))
             .first;
  }
  return *it->second;
}

void FormWindows::showModeless(ui::Form& form) {
  form.load();
  // Has to come before show(), whose syncForm would destroy the window of a form that is not
  // marked as shown.
  form.setShown(true, false);
  windowFor(form).show();
}

void FormWindows::showModal(ui::Form& form) {
  form.load();
  if (!form.isLoaded()) return;  // Form_Load unloaded it again
  form.setShown(true, true);
  FormWindow& window = windowFor(form);
  HWND owner = static_cast<HWND>(owner_);
  // Remembers whether this call is the one that disables the owner. A modal form opened from
  // another finds it disabled already and leaves it so, and the outer call enables it again at the
  // end.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  window.show();
  MSG msg;
  // Checked after every message, so the loop ends once a handler has hidden or unloaded the form
  // and has returned.
  while (form.isLoaded() && form.isShown() && !window.gone()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageW returns 0 for WM_QUIT and has taken it off the queue. It is posted again so
      // that the loop outside this one ends too; -1 is an error and just leaves the loop.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (dispatchDialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The owner is enabled before the form's window goes. In the other order Windows would find the
  // owner disabled and could activate another program's window.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  window.destroy();
  // Reached with the form still shown when the loop ended on WM_QUIT or an error. The window has
  // already stopped observing, so hide() changes only the model.
  if (form.isLoaded() && form.isShown()) form.hide();
}

bool FormWindows::dispatchDialogMessage(MSG* msg) {
  for (auto& [form, window] : windows_) {
    // Tab, Enter, Esc and the arrow keys work only for messages that pass through here. Handlers
    // run inside IsDialogMessageW and may add or remove windows, so the loop returns at once after
    // a handled message and does not advance the iterator.
    if (!window->gone() && IsDialogMessageW(window->hwnd(), msg)) return true;
  }
  return false;
}

void* FormWindows::windowOf(const ui::Form& form) const {
  auto it = windows_.find(&form);
  // A window that was destroyed but not yet dropped from the map counts as none.
  return it == windows_.end() || it->second->gone() ? nullptr : it->second->hwnd();
}

void FormWindows::forget(FormWindow* window) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->second.get() == window) {
      windows_.erase(it);
      return;
    }
  }
}

// The input box is a small form of its own.
namespace {

class InputBoxForm : public ui::Form {
 public:
  InputBoxForm(std::string_view prompt, std::string_view title, std::string_view text)
      : Form("InputBox"),
        prompt_(*this, "Prompt"),
        text_(*this, "Text"),
        ok_(*this, "OK"),
        cancel_(*this, "Cancel") {
    setCaption(std::string(title));
    // These are twips and include the borders: 6180 less 120 leaves 6060 inside. The text box ends
    // at 120 + 5820 = 5940 and the buttons at 4800 + 1140 = 5940, which keeps a margin of 120 on
    // the right.
    setWidth(6180);
    setHeight(2400);
    ui::Place(prompt_, nullptr, 120, 120, 4560, 1080);
    prompt_.setCaption(std::string(prompt));
    ui::Place(text_, nullptr, 120, 1380, 5820, 300);
    text_.setText(std::string(text));
    ui::Place(ok_, nullptr, 4800, 120, 1140, 345);
    ok_.setCaption("OK");
    ok_.setDefault(true);
    ui::Place(cancel_, nullptr, 4800, 540, 1140, 345);
    cancel_.setCaption("Cancel");
    cancel_.setCancel(true);
    ok_.onClick = [this] {
      answer_ = text_.text();
      unload();
    };
    cancel_.onClick = [this] { unload(); };
  }
  // Stays empty unless OK is clicked, so a cancelled or closed box differs from an empty text that
  // was confirmed.
  std::optional<std::string> answer_;

 private:
  ui::Label prompt_;
  ui::TextBox text_;
  ui::Button ok_;
  ui::Button cancel_;
};

}  // namespace

std::optional<std::string> FormWindows::inputBox(std::string_view prompt, std::string_view title,
                                                 std::string_view text) {
  InputBoxForm form(prompt, title, text);
  showModal(form);
  // The form is a local and its address is the map key, so its entry is removed before the form
  // goes out of scope. showModal has already destroyed the window and ended the observation.
  windows_.erase(&form);
  return form.answer_;
}

}  // namespace vlrs::excel
