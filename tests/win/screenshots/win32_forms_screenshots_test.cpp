// Pictures of every form as the Win32 dialogs show them, for people to look at (nothing compares
// them), and a check that every caption on them fits its control. The pictures go to
// $VLRS_SCREENSHOT_DIR, else <build>/screenshots.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "excel/message_box_watcher.h"
#include "excel/win32_ui.h"
#include "ports/http_client.h"
#include "screenshots/caption_cuts.h"
#include "screenshots/png_file.h"
#include "shell/context.h"
#include "support/add_in_forms.h"
#include "support/headless_context.h"

namespace vlrs::excel {
namespace {

std::filesystem::path ScreenshotDir() {
  const char* dir = std::getenv("VLRS_SCREENSHOT_DIR");
  std::filesystem::path out =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(VLRS_SCREENSHOT_DEFAULT_DIR);
  std::filesystem::create_directories(out);
  return out;
}

// The pictures need no gateway: every request gets no answer.
class NoGateway : public HttpClient {
 public:
  HttpReply post(std::string_view, std::string_view) override { return {}; }
  HttpReply get(std::string_view) override { return {}; }
};

// Lets the dialog paint, then copies what the screen shows of it; adds the captions it cuts.
bool Shoot(Win32Ui& ui, ui::Form& form, const char* name, std::vector<std::string>& cuts) {
  ui.showModeless(form);
  HWND hwnd = static_cast<HWND>(ui.windowOf(form));
  if (!hwnd) return false;
  SetWindowPos(hwnd, HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
  for (std::string& cut : testing::CaptionCuts(hwnd, name)) cuts.push_back(std::move(cut));
  for (int i = 0; i < 20; ++i) {
    ui.pumpEvents();
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(15);
  }
  RECT r;
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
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
    rgb[i * 3] = pixels[i * 4 + 2];
    rgb[i * 3 + 1] = pixels[i * 4 + 1];
    rgb[i * 3 + 2] = pixels[i * 4];
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  form.hide();
  ui.pumpEvents();
  return testing::WritePng(ScreenshotDir() / (std::string(name) + ".png"), width, height, rgb);
}

TEST(Win32FormsScreenshots, EveryFormAndEveryCaptionFits) {
  auto uiPort = std::make_unique<Win32Ui>();
  Win32Ui& ui = *uiPort;
  Context ctx;
  testing::WireHeadless(ctx, std::move(uiPort), std::make_unique<NoGateway>(), {2026, 12, 18, 10, 2, 0}, 0.3);
  // Forms that find no gateway or no workbook say so in a box; the user answers it.
  testing::MessageBoxWatcher user;
  std::vector<std::string> cuts;
  EXPECT_TRUE(Shoot(ui, ctx.form<frmLogin>(), "win32-frmLogin", cuts));
  EXPECT_TRUE(Shoot(ui, ctx.form<frmProxySettings>(), "win32-frmProxySettings", cuts));
  frmDisplay& display = ctx.form<frmDisplay>();
  display.Label1.setCaption("Send SMS\r\nPlease wait - Processing Record No. 7");
  display.Cancel_Process.setVisible(true);
  EXPECT_TRUE(Shoot(ui, display, "win32-frmDisplay", cuts));
  ctx.state.PreviewMessages = {"", "Dear Ann, your balance is 12.5. Thank you for banking with us.",
                               "Dear Ben"};
  ctx.state.PreviewNumbers = {"", "919800000001", "919800000002"};
  EXPECT_TRUE(Shoot(ui, ctx.form<frmPreviewSMS>(), "win32-frmPreviewSMS", cuts));
  EXPECT_TRUE(Shoot(ui, ctx.form<frmDR>(), "win32-frmDR", cuts));
  EXPECT_TRUE(Shoot(ui, ctx.form<frmScheduler>(), "win32-frmScheduler", cuts));
  EXPECT_TRUE(Shoot(ui, ctx.form<frmClient_MNO_Map>(), "win32-frmClient_MNO_Map", cuts));
  EXPECT_EQ(cuts, std::vector<std::string>{});
}

}  // namespace
}  // namespace vlrs::excel
