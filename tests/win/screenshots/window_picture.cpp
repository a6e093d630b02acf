/*
 * Copies a window's rectangle from the screen into a memory bitmap, reorders the pixels to RGB and
 * hands them to WritePng in the screenshot folder. Since the source is the screen and not the
 * window, anything lying over the window is pictured too.
 */
#include "screenshots/window_picture.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screenshots/png_file.h"

namespace vlrs::testing {

std::filesystem::path ScreenshotDir() {
  const char* dir = std::getenv("VLRS_SCREENSHOT_DIR");
  std::filesystem::path out =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(VLRS_SCREENSHOT_DEFAULT_DIR);
  std::filesystem::create_directories(out);
  return out;
}

bool SaveWindowPicture(HWND window, const std::string& name) {
  RECT r;
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run top-down, the order WritePng expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    // GDI stores each pixel as blue, green, red and an unused byte, so the outer two colours swap
    // places.
    rgb[i * 3] = pixels[i * 4 + 2];
    rgb[i * 3 + 1] = pixels[i * 4 + 1];
    rgb[i * 3 + 2] = pixels[i * 4];
  }
  // A bitmap must be out of its device context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return WritePng(ScreenshotDir() / (name + ".png"), width, height, rgb);
}

}  // namespace vlrs::testing
