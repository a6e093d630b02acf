/*
 * Carries out the program's user-interface requests with Win32 calls, converting UTF-8 text to
 * wide characters on the way in and back on the way out. Forms and input boxes go to FormWindows,
 * which also gets first look at messages taken by pumpEvents. Clipboard pictures travel as 32-bit
 * DIBs, with the clipboard held open only for the exchange itself.
 */
#include "excel/win32_ui.h"

// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on

#include <cstring>
#include <memory>

#include "excel/form_windows.h"
#include "win/wide_text.h"

namespace vlrs::excel {

using win::Narrow;
using win::Widen;

// forms_ is declared last, so owner_ and pointer_ are already set when *this is handed to
// FormWindows.
Win32Ui::Win32Ui(void* owner) : owner_(owner), forms_(std::make_unique<FormWindows>(*this, owner)) {}
// Defined here because unique_ptr needs the complete FormWindows to delete it, and the header only
// declares that class.
Win32Ui::~Win32Ui() = default;

ui::Answer Win32Ui::messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                               std::string_view title) {
  UINT type = buttons == ui::Buttons::OKCancel ? MB_OKCANCEL
              : buttons == ui::Buttons::YesNo  ? MB_YESNO
                                               : MB_OK;
  if (icon == ui::Icon::Information) type |= MB_ICONINFORMATION;
  if (icon == ui::Icon::Critical) type |= MB_ICONERROR;
  const std::wstring caption = Widen(title.empty() ? ui::kApplicationTitle : title);
  switch (MessageBoxW(static_cast<HWND>(owner_), Widen(text).c_str(), caption.c_str(), type | MB_TASKMODAL)) {
    case IDCANCEL:
      return ui::Answer::Cancel;
    case IDYES:
      return ui::Answer::Yes;
    case IDNO:
      return ui::Answer::No;
    // Covers IDOK and any other result, including the 0 of a failed call.
    default:
      return ui::Answer::OK;
  }
}

std::optional<std::string> Win32Ui::inputBox(std::string_view prompt, std::string_view title,
                                             std::string_view defaultText) {
  return forms_->inputBox(prompt, title.empty() ? ui::kApplicationTitle : title, defaultText);
}

std::optional<std::string> Win32Ui::openFileDialog(std::string_view title, std::string_view filter) {
  // "Name|pattern|Name|pattern" becomes the dialog's null-separated pairs.
  std::wstring pairs = Widen(filter);
  for (wchar_t& c : pairs) {
    if (c == L'|') c = L'\0';
  }
  // The list ends at an empty string: "Text|*.txt" becomes Text, null, *.txt, null, null. Without
  // the added nulls the dialog could read past the end.
  pairs.append(2, L'\0');
  wchar_t file[MAX_PATH * 4] = {};
  const std::wstring caption = Widen(title);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = static_cast<HWND>(owner_);
  ofn.lpstrFilter = pairs.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = static_cast<DWORD>(std::size(file));
  ofn.lpstrTitle = caption.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  // Cancelling and a failed dialog both give nullopt.
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  return Narrow(file);
}

void Win32Ui::setPointer(ui::Pointer p) {
  // Remembered for pointer(), since the shown cursor can change when a window next handles
  // WM_SETCURSOR.
  pointer_ = p;
  SetCursor(LoadCursorW(nullptr, p == ui::Pointer::Hourglass ? IDC_WAIT : IDC_ARROW));
}

void Win32Ui::pumpEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PeekMessageW has removed the quit message, so it is posted again with its exit code. The
      // loop must then stop, or it would fetch the same message forever.
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the host's own loop
      break;
    }
    // A message the dialog took is already handled; dispatching it again would process the key
    // twice.
    if (forms_->dispatchDialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Win32Ui::setClipboardPicture(const ui::Image& picture) {
  // A top-down 32-bit DIB.
  const std::size_t pixelBytes = picture.pixels.size() * sizeof(std::uint32_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + pixelBytes);
  if (!memory) return;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
  *header = BITMAPINFOHEADER{};
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = picture.width;
  // The negative height marks the first row as the top one, so the pixels can be copied in their
  // stored order.
  header->biHeight = -picture.height;
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_RGB;
  std::memcpy(header + 1, picture.pixels.data(), pixelBytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  // On success the system owns the block and it must not be freed here; on failure it is still
  // ours.
  if (!SetClipboardData(CF_DIB, memory)) GlobalFree(memory);
  CloseClipboard();
}

std::optional<ui::Image> Win32Ui::clipboardPicture() const {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<ui::Image> image;
  if (HANDLE data = GetClipboardData(CF_DIB)) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
    const SIZE_T size = GlobalSize(data);
    if (header && header->biBitCount == 32 && header->biCompression == BI_RGB && header->biWidth > 0 &&
        size >= sizeof(BITMAPINFOHEADER)) {
      const int width = header->biWidth;
      const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
      // The header's own size is used, since it may be longer than BITMAPINFOHEADER. A 2 by 3
      // picture with a 40-byte header needs 40 + 2 * 3 * 4 = 64 bytes. Rows of 32-bit pixels have
      // no padding.
      const SIZE_T needed = header->biSize + static_cast<SIZE_T>(width) * height * 4;
      if (size >= needed) {
        ui::Image out{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
        for (int y = 0; y < height; ++y) {
          // With height 3 and bottom-up rows, y = 0 reads stored row 2 and y = 2 reads row 0, so
          // the result is top-down either way.
          const int source = header->biHeight < 0 ? y : height - 1 - y;  // bottom-up unless negative
          std::memcpy(&out.pixels[static_cast<std::size_t>(y) * width],
                      pixels + static_cast<std::size_t>(source) * width, static_cast<std::size_t>(width) * 4);
        }
        image = std::move(out);
      }
    }
    // The clipboard owns this handle, so it is unlocked but not freed; the pixels were copied out
    // before the clipboard closes.
    if (header) GlobalUnlock(data);
  }
  CloseClipboard();
  return image;
}

bool Win32Ui::shellOpen(std::string_view address) {
  const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
      static_cast<HWND>(owner_), L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success by a value above 32; smaller ones are error codes, such as 2 for
  // a file not found.
  return result > 32;
}

void Win32Ui::showModal(ui::Form& form) {
  forms_->showModal(form);
}
void Win32Ui::showModeless(ui::Form& form) {
  forms_->showModeless(form);
}

void* Win32Ui::windowOf(const ui::Form& form) const {
  return forms_->windowOf(form);
}

}  // namespace vlrs::excel
