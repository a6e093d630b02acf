#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "excel/addin_identity.h"
#include "excel/win32_ui.h"
#include "excel_stand_in/excel_stand_in.h"
#include "excel_test_support.h"
#include "message_box_watcher.h"

namespace vlrs::excel {
namespace {

constexpr const char* kBarName = "reseller.example.net";  // the build's reseller domain

// The add-in registered for the machine (what Wine's programs see), loaded by the stand-in.
class ConnectionTest : public ::testing::Test {
 protected:
  // With /n and /i, regsvr32 calls DllInstall with the text "machine" and leaves DllRegisterServer
  // alone. Without the registration there is nothing to load, so a failure stops the suite.
  static void SetUpTestSuite() { ASSERT_EQ(RunRegsvr32(L"/n /i:machine"), 0u); }
  static void TearDownTestSuite() { RunRegsvr32(L"/u /n /i:machine"); }
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }

  static std::vector<std::string> Captions(const MemoryCommandBar& bar) {
    std::vector<std::string> out;
    // Command bar controls are numbered from 1, so the count itself is a valid index.
    for (int i = 1; i <= bar.controlCount(); ++i) out.push_back(bar.controlAt(i).control().caption());
    return out;
  }
  static MemoryCommandBarPopup* AddinMenu(const MemoryCommandBars& bars) {
    const MemoryCommandBar& menuBar = bars.menuBar();
    for (int i = 1; i <= menuBar.controlCount(); ++i) {
      // The cast gives null for controls that are not popups. Skipping deleted ones lets a null
      // result mean that the menu is gone.
      auto* popup = dynamic_cast<MemoryCommandBarPopup*>(&menuBar.controlAt(i));
      if (popup && popup->caption() == kBarName && !popup->deleted()) return popup;
    }
    return nullptr;
  }
};

TEST_F(ConnectionTest, TheStandInLoadsTheAddinWhichPutsUpItsBarsAndTakesThemDownAgain) {
  Win32Ui ui;
  standin::ExcelStandIn excel(ui);
  // Taken before the add-in loads, as the figures to return to after it is unloaded.
  const int objectsAtStart = excel.liveObjects();
  const int menusAtStart = excel.bars().menuBar().controlCount();
  const std::string lastMenu = excel.bars().menuBar().controlAt(menusAtStart).control().caption();

  ASSERT_EQ(excel.loadAddins(), std::vector<std::wstring>{kProgId});

  // The toolbar: six buttons with their faces, left to right as the command table has them.
  MemoryCommandBar* toolbar = excel.bars().bar(kBarName);
  // A fatal check, since the lines below go through the pointer.
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(toolbar->visible());
  EXPECT_EQ(toolbar->position(), BarPosition::Top);
  EXPECT_EQ(Captions(*toolbar),
            (std::vector<std::string>{"Send SMS", "Delivery Report", "Get Credits Balance", "Proxy Settings",
                                      "Fill Mobile Numbers", "Interactive Demo"}));
  const std::vector<std::pair<int, int>> faceSizes{{26, 26}, {25, 26}, {28, 23},
                                                   {27, 25}, {23, 21}, {25, 22}};
  for (int i = 1; i <= 6; ++i) {
    // A cast to a reference throws if the control is no button, which fails the test.
    auto& button = dynamic_cast<MemoryCommandBarButton&>(toolbar->controlAt(i));
    EXPECT_EQ(button.style(), ButtonStyle::IconAndCaption);
    EXPECT_EQ(std::make_pair(button.face().width, button.face().height),
              faceSizes[static_cast<std::size_t>(i - 1)])
        << button.caption() << ": the face comes through the clipboard";
    EXPECT_TRUE(button.hasClickHandler());
  }

  // The menu: before the bar's last menu, ten items top down.
  MemoryCommandBarPopup* menu = AddinMenu(excel.bars());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(excel.bars().menuBar().controlCount(), menusAtStart + 1);
  // The popup takes the last menu's old place and pushes that menu one further: with 10 menus at
  // the start, it sits at 10 and the old last one at 11. The cast makes both sides pointers to the
  // same base type.
  EXPECT_EQ(&excel.bars().menuBar().controlAt(menusAtStart), static_cast<MemoryCommandBarControl*>(menu));
  EXPECT_EQ(excel.bars().menuBar().controlAt(menusAtStart + 1).control().caption(), lastMenu);
  std::vector<std::string> items;
  for (int i = 1; i <= menu->controlCount(); ++i) items.push_back(menu->item(i).caption());
  EXPECT_EQ(items, (std::vector<std::string>{"Login", "Send SMS", "Delivery Report", "Get Credits Balance",
                                             "Get Mode Submissions", "Scheduler", "Fill Mobile Numbers",
                                             "Proxy Settings", "Interactive Demo", "Logout"}));
  EXPECT_FALSE(menu->itemByCaption("Logout")->enabled());
  EXPECT_TRUE(menu->itemByCaption("Send SMS")->beginGroup());

  // Clicks arrive through the buttons' connection points and run the commands.
  {
    // Must be running before the clicks: a message box holds up the click that raised it until the
    // watcher's thread presses OK.
    testing::MessageBoxWatcher user;
    EXPECT_FALSE(dynamic_cast<MemoryCommandBarButton&>(toolbar->controlAt(6)).click());  // Interactive Demo
    EXPECT_FALSE(menu->itemByCaption("Send SMS")->click());
    // Exactly one box is expected for the two clicks together.
    EXPECT_EQ(user.texts(), std::vector<std::string>{"Work book does not exit. Please check"});
  }

  // Disconnection takes both down and gives back every object the add-in held.
  excel.unloadAddins();
  EXPECT_TRUE(excel.deleted(*toolbar));
  EXPECT_EQ(AddinMenu(excel.bars()), nullptr);
  EXPECT_EQ(excel.bars().menuBar().controlCount(), menusAtStart);
  // Catches references that the add-in did not release, even when its bars have gone.
  EXPECT_EQ(excel.liveObjects(), objectsAtStart);
  using CanUnload = HRESULT(STDAPICALLTYPE*)();
  // This call adds no reference and finds the DLL only while it is loaded, so the module has to be
  // in the process still after the add-in is disconnected.
  HMODULE dll = GetModuleHandleW(L"vlrs-excel-addin.dll");
  ASSERT_NE(dll, nullptr);
  auto canUnload =
      reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(dll, "DllCanUnloadNow")));
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
}  // namespace vlrs::excel
