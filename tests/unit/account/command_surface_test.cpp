/*
 * Checks the in-memory menu bars and the parts that act on them: controls inserted by position,
 * bar names, pasted button faces, the menu's login state, the context's login listeners and the
 * pictures held by frmAddIn. The fixture gives each test a fresh headless UI with a set of bars
 * built on it, so clipboard contents and added menus do not carry over between tests. The tests
 * without that fixture build their own Context instead. They call the objects directly, without
 * connecting an add-in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/runtime_error.h"
#include "host/memory_command_bars.h"
#include "shell/context.h"
#include "shell/frm_add_in.h"
#include "shell/menu_state.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

// The order of the two members matters: bars_ is built from ui_, so ui_ has to be declared first
// and is destroyed last.
class CommandBarsTest : public ::testing::Test {
 protected:
  ui::HeadlessUi ui_;
  MemoryCommandBars bars_{ui_};
};

TEST_F(CommandBarsTest, TheMenuBarStartsWithTheStandardMenusEndingWithHelp) {
  MemoryCommandBar& bar = bars_.menuBar();
  EXPECT_EQ(&bars_.worksheetMenuBar(), &bar);
  ASSERT_GE(bar.controlCount(), 3);
  EXPECT_EQ(bar.controlAt(1).control().caption(), "&File");
  EXPECT_EQ(bar.controlAt(bar.controlCount()).control().caption(), "&Help");
  // A null result means no custom pop-up is present yet, which the later tests on added menus rely
  // on as their starting point.
  EXPECT_EQ(bar.findControl(ControlType::Popup, kCustomControlId), nullptr);
}

TEST_F(CommandBarsTest, ABarNameCanBeAddedOnce) {
  bars_.add("reseller.example.net", BarPosition::Top, true);
  // Names are compared without regard to case. The count of 2 is the built-in menu bar plus the
  // first added bar, so the refused call leaves nothing behind.
  EXPECT_THROW(bars_.add("Reseller.Example.Net", BarPosition::Top, true), RuntimeError);
  EXPECT_EQ(bars_.count(), 2);
}

TEST_F(CommandBarsTest, ControlsGoBeforeTheGivenPosition) {
  CommandBar& bar = bars_.add("t", BarPosition::Top, true);
  // Positions start at 1 and a new control pushes the one there to the right: "b", then "a" before
  // it, then "c" at 3, one past the end, which appends. With three controls the valid positions
  // are 1 to 4, so 5 and 0 throw.
  bar.addButton(1, true).setCaption("b");
  bar.addButton(1, true).setCaption("a");
  bar.addButton(3, true).setCaption("c");
  EXPECT_THROW(bar.addButton(5, true), RuntimeError);
  EXPECT_THROW(bar.addButton(0, true), RuntimeError);
  auto& mbar = *bars_.bar("t");
  std::string order;
  for (int i = 1; i <= mbar.controlCount(); ++i) order += mbar.controlAt(i).control().caption();
  EXPECT_EQ(order, "abc");
}

TEST_F(CommandBarsTest, PastingAFaceNeedsAPictureOnTheClipboard) {
  CommandBarButton& b = bars_.add("t", BarPosition::Top, true).addButton(1, true);
  EXPECT_THROW(b.pasteFace(), RuntimeError);
  // Two pixels in one row, opaque black and opaque white, so a face that was swapped or cut would
  // differ.
  const ui::Image picture{2, 1, {0xFF000000u, 0xFFFFFFFFu}};
  ui_.setClipboardPicture(picture);
  b.pasteFace();
  EXPECT_EQ(dynamic_cast<MemoryCommandBarButton&>(b).face(), picture);
}

TEST_F(CommandBarsTest, ADeletedMenuLeavesTheBar) {
  CommandBar& bar = bars_.worksheetMenuBar();
  const int before = bar.controlCount();
  // Passing the old count as position puts the pop-up just before the last menu, not after it.
  CommandBarPopup& popup = bar.addPopup(before, true);
  popup.addButton(1, true);
  EXPECT_EQ(bar.findControl(ControlType::Popup, kCustomControlId), &popup);
  popup.deleteControl();
  EXPECT_EQ(bar.controlCount(), before);
  EXPECT_EQ(bar.findControl(ControlType::Popup, kCustomControlId), nullptr);
}

TEST_F(CommandBarsTest, MenuStatesSwitchOnlyTheirItems) {
  CommandBarPopup& popup = bars_.worksheetMenuBar().addPopup(1, true);
  auto add = [&popup] { return &dynamic_cast<MemoryCommandBarButton&>(popup.addButton(1, true)); };
  // Each call inserts at position 1, so the menu ends up in the reverse of this order. The test
  // therefore keeps pointers and does not look items up by position.
  MemoryCommandBarButton *login = add(), *send = add(), *dr = add(), *bal = add(), *modes = add(),
                         *out = add(), *scheduler = add();
  for (auto* b : {send, dr, bal, modes, out, scheduler}) b->setEnabled(false);
  // The scheduler is left out of the items on purpose: it shows that a login does not enable
  // buttons the state was not given.
  const MenuState state(AddinMenuItems{login, send, dr, bal, modes, out});
  state.applyLoggedIn();
  EXPECT_FALSE(login->enabled());
  for (auto* b : {send, dr, bal, modes, out}) EXPECT_TRUE(b->enabled());
  EXPECT_FALSE(scheduler->enabled());
  // Disabled by hand so that the logout can be seen to leave it alone; a logout that enabled it
  // again would fail the last check.
  send->setEnabled(false);
  state.applyLoggedOut();
  EXPECT_TRUE(login->enabled());
  EXPECT_FALSE(out->enabled());
  EXPECT_FALSE(send->enabled());  // a logout disables nothing else
}

TEST(MenuStateThroughContext, NothingHappensWithoutAnAddIn) {
  // The context has no login listeners here, so both notifications must pass with nobody to
  // receive them.
  Context ctx;
  EXPECT_NO_THROW(ctx.notifyLogin(true));
  EXPECT_NO_THROW(ctx.notifyLogin(false));
}

TEST(MenuStateThroughContext, EveryListenerHearsEachLoginUntilRemoved) {
  Context ctx;
  std::vector<bool> heard;
  const int key = ctx.addLoginListener([&heard](bool in) { heard.push_back(in); });
  ctx.notifyLogin(true);
  ctx.notifyLogin(false);
  // The key returned on adding is what identifies the listener. The third notification comes after
  // removal, so only the first two values are recorded.
  ctx.removeLoginListener(key);
  ctx.notifyLogin(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(AddInPictures, SixFacesOfTheirSizesNeverShown) {
  Context ctx;
  frmAddIn& f = ctx.form<frmAddIn>();
  EXPECT_EQ(f.caption(), "My Add In");
  EXPECT_FALSE(f.isShown());
  struct Size {
    // A reference, so the form has to stay loaded while the table is in use.
    const ui::Picture& picture;
    int width;
    int height;
  };
  const Size sizes[] = {{f.picSendSMS, 26, 26},  {f.picDeliverRep, 25, 26}, {f.picBuySMS, 28, 23},
                        {f.picSettings, 27, 25}, {f.picDemo, 25, 22},       {f.picFillMNO, 23, 21}};
  std::set<std::vector<std::uint32_t>> distinct;
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.picture.name());
    const ui::Image& image = s.picture.image();
    EXPECT_EQ(image.width, s.width);
    EXPECT_EQ(image.height, s.height);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(s.width * s.height));
    // The geometry counts 15 units per pixel: a picture 26 pixels wide must be 390 units wide.
    EXPECT_EQ(s.picture.geometry().width, s.width * 15);
    EXPECT_EQ(s.picture.geometry().height, s.height * 15);
    // Something is drawn, and the background stays transparent.
    const auto drawn =
        std::count_if(image.pixels.begin(), image.pixels.end(), [](auto p) { return (p >> 24) != 0; });
    // For the 26 by 26 picture this asks for more than 84 and fewer than 676 pixels with a
    // non-zero alpha.
    EXPECT_GT(drawn, static_cast<long>(image.pixels.size() / 8));
    EXPECT_LT(drawn, static_cast<long>(image.pixels.size()));
    // Pictures with equal pixels would collapse into one entry, so a size of six proves that no
    // two are the same.
    distinct.insert(image.pixels);
  }
  EXPECT_EQ(distinct.size(), 6u);
}

}  // namespace
}  // namespace vlrs
