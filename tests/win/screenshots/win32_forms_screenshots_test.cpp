// Pictures of every form as the Win32 dialogs show them, for people to look at (nothing compares
// them), and a check that every caption on them fits its control. The pictures go to
// $VLRS_SCREENSHOT_DIR, else <build>/screenshots.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "excel/message_box_watcher.h"
#include "excel/win32_ui.h"
#include "no_gateway.h"
#include "screenshots/caption_cuts.h"
#include "screenshots/window_picture.h"
#include "shell/context.h"
#include "support/add_in_forms.h"
#include "support/headless_context.h"

namespace vlrs::excel {
namespace {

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
  const bool saved = testing::SaveWindowPicture(hwnd, name);
  form.hide();
  ui.pumpEvents();
  return saved;
}

TEST(Win32FormsScreenshots, EveryFormAndEveryCaptionFits) {
  auto uiPort = std::make_unique<Win32Ui>();
  Win32Ui& ui = *uiPort;
  Context ctx;
  testing::WireHeadless(ctx, std::move(uiPort), std::make_unique<testing::NoGateway>(),
                        {2026, 12, 18, 10, 2, 0}, 0.3);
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
