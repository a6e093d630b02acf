/*
 * Runs the add-in from connection to disconnection against in-memory command bars, a scripted HTTP
 * client and a headless UI. Connecting fills the shared state, loads the settings and builds a
 * menu and a toolbar. The tests then click their buttons and look at message boxes, requests,
 * modal forms and enabled items. Logins are played by queueing a server reply and scripting the
 * login form before the click that opens it. The menu follows the login state through a listener
 * on the context, whichever button or form caused the change.
 */
#include "account/connect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "account_fixture.h"
#include "base/runtime_error.h"
#include "host/memory_command_bars.h"
#include "shell/frm_add_in.h"
#include "shell/settings_keys.h"

namespace vlrs {
namespace {

using testing::AccountTest;

// In menu order, with Logout last; the logout test drops the last entry to get the items that stay
// enabled.
const std::vector<std::string> kMenuCaptions = {"Login",
                                                "Send SMS",
                                                "Delivery Report",
                                                "Get Credits Balance",
                                                "Get Mode Submissions",
                                                "Scheduler",
                                                "Fill Mobile Numbers",
                                                "Proxy Settings",
                                                "Interactive Demo",
                                                "Logout"};

// Holds the bars, the add-in and a log of opened forms. The add-in is declared after the bars and
// the log, so it is destroyed before the things its handlers use.
class ConnectTest : public AccountTest {
 protected:
  // The base fixture is constructed first, so ui_ already exists when the bars are built on it.
  ConnectTest() : bars_(*ui_) {}

  // Stands in for the real forms: each callback only logs a name, so a test can tell which command
  // got past its checks. The callbacks capture this fixture and must not outlive it.
  AddinForms recordingForms() {
    AddinForms f;
    f.showSendSMS = [this](Application& app) { opened("frmSendSMS", app); };
    f.showDeliveryReport = [this](Application& app) { opened("frmDR", app); };
    f.showScheduler = [this] { opened_.push_back("frmScheduler"); };
    f.showFillMobileNumbers = [this](Application& app) { opened("frmClient_MNO_Map", app); };
    return f;
  }
  void opened(const char* name, Application& app) {
    // Every command that takes the application must be given the one from the fixture; the name
    // tells which callback failed.
    EXPECT_EQ(&app, app_) << name;
    opened_.push_back(name);
  }

  // Tests call this after preparing settings and state, because the connection reads them once, at
  // this point.
  void connect() {
    addin_ = std::make_unique<Connect>(ctx_, bars_, recordingForms());
    addin_->AddinInstance_OnConnection(ctx_.app());
  }

  // The add-in's menu: the pop-up just before the menu bar's last menu.
  MemoryCommandBarPopup& menu() {
    MemoryCommandBar& bar = bars_.menuBar();
    // Works only after a successful connection. Before that, this position holds another menu, and
    // the cast may then fail with an exception.
    return dynamic_cast<MemoryCommandBarPopup&>(bar.controlAt(bar.controlCount() - 1));
  }
  MemoryCommandBarButton& item(std::string_view caption) {
    MemoryCommandBarButton* b = menu().itemByCaption(caption);
    // Throwing ends the test with the missing caption in the message, where a null pointer would
    // crash the whole run.
    if (b == nullptr) throw std::runtime_error("no menu item " + std::string(caption));
    return *b;
  }
  // The toolbar is found under the reseller domain held in the state, so it can be looked up only
  // once the connection has created it.
  MemoryCommandBar& toolbar() { return *bars_.bar(ctx_.state.ResellerDomain); }
  // Toolbar buttons are searched by caption from position 1, which keeps the tests independent of
  // their order. The order itself has its own test.
  MemoryCommandBarButton& tool(std::string_view caption) {
    MemoryCommandBar& bar = toolbar();
    for (int i = 1; i <= bar.controlCount(); ++i) {
      auto& b = dynamic_cast<MemoryCommandBarButton&>(bar.controlAt(i));
      if (b.caption() == caption) return b;
    }
    throw std::runtime_error("no toolbar button " + std::string(caption));
  }
  std::vector<std::string> enabledItems() {
    std::vector<std::string> out;
    for (int i = 1; i <= menu().controlCount(); ++i) {
      if (menu().item(i).enabled()) out.push_back(menu().item(i).caption());
    }
    return out;
  }
  // The login form answers with that reply when it is shown.
  void scriptLogin(const char* reply) {
    // The reply is queued now but used only when the scripted click sends its request. One call
    // therefore serves one attempt, and it must come before the click that opens the form.
    http_->queueReply(reply);
    ui_->onModal("frmLogin", [](ui::Form& f) {
      auto& login = dynamic_cast<frmLogin&>(f);
      login.txtUserName.setText("bob");
      login.txtPasswd.setText("abc");
      login.cmdLogin.click();
    });
  }
  // Counts by id and not by caption, so menus of other add-ins are included.
  int customPopups() {
    int n = 0;
    MemoryCommandBar& bar = bars_.menuBar();
    for (int i = 1; i <= bar.controlCount(); ++i) {
      if (bar.controlAt(i).control().id() == kCustomControlId) ++n;
    }
    return n;
  }

  MemoryCommandBars bars_;
  std::vector<std::string> opened_;
  std::unique_ptr<Connect> addin_;
};

// --- connection -------------------------------------------------------------------------------------

TEST_F(ConnectTest, ConnectionPreparesTheState) {
  // Emptied first so that the connection has to fill it from the constants.
  ctx_.state.ResellerDomain.clear();
  connect();
  EXPECT_EQ(ctx_.state.GatewayHost, ctx_.constants().gatewayHost);
  EXPECT_EQ(ctx_.state.ResellerDomain, ctx_.constants().resellerDomain);
  EXPECT_EQ(ctx_.state.BaseURL, "http://" + ctx_.constants().gatewayHost);
  EXPECT_EQ(settings_->read(kSettingsApp, kSectionStartup, kKeyModes, ""), kBuiltInModes);
  // A normal connection is silent: it shows no box and sends nothing to the server.
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(http_->requests().empty());
}

TEST_F(ConnectTest, ConnectionLoadsTheProxySettingsAndKeepsAStoredModesList) {
  settings_->save(kSettingsApp, kSectionProxySettings, kKeyProxyType, "3");
  settings_->save(kSettingsApp, kSectionProxySettings, kKeyProxyName, "proxy.local");
  // The built-in modes list is written only when none is stored, so this value must survive the
  // connection.
  settings_->save(kSettingsApp, kSectionStartup, kKeyModes, "L-Microsoft Excel");
  connect();
  EXPECT_EQ(ctx_.state.ProxyType, 3);
  EXPECT_EQ(ctx_.state.ProxyName, "proxy.local");
  EXPECT_EQ(settings_->read(kSettingsApp, kSectionStartup, kKeyModes, ""), "L-Microsoft Excel");
}

// Ten items are expected between the checks for the pop-up itself and for the groups. A failed
// count stops the test before items are read by position.
TEST_F(ConnectTest, MenuStandsBeforeTheLastMenuWithTenItemsInOrder) {
  connect();
  MemoryCommandBar& bar = bars_.menuBar();
  EXPECT_EQ(bar.controlAt(bar.controlCount()).control().caption(), "&Help");
  MemoryCommandBarPopup& m = menu();
  EXPECT_EQ(m.caption(), ctx_.state.ResellerDomain);
  EXPECT_EQ(m.id(), kCustomControlId);
  EXPECT_TRUE(m.visible());
  EXPECT_TRUE(m.temporary());

  ASSERT_EQ(m.controlCount(), 10);
  std::vector<std::string> captions, grouped;
  for (int i = 1; i <= 10; ++i) {
    MemoryCommandBarButton& b = m.item(i);
    captions.push_back(b.caption());
    // A group begins at the item that carries the flag, so the four names listed below split the
    // ten items into five blocks.
    if (b.beginGroup()) grouped.push_back(b.caption());
    EXPECT_EQ(b.style(), ButtonStyle::IconAndCaption) << b.caption();
    EXPECT_TRUE(b.temporary()) << b.caption();
    EXPECT_TRUE(b.visible()) << b.caption();
    EXPECT_TRUE(b.hasClickHandler()) << b.caption();
  }
  EXPECT_EQ(captions, kMenuCaptions);
  EXPECT_EQ(grouped,
            (std::vector<std::string>{"Send SMS", "Get Mode Submissions", "Interactive Demo", "Logout"}));
  // Nobody is logged in after a connection, so Logout is the one disabled item and nine of ten
  // remain.
  EXPECT_FALSE(item("Logout").enabled());
  EXPECT_EQ(enabledItems().size(), 9u);
}

TEST_F(ConnectTest, ToolbarHasSixButtonsWithTheirFaces) {
  connect();
  MemoryCommandBar& bar = toolbar();
  EXPECT_EQ(bar.position(), BarPosition::Top);
  EXPECT_TRUE(bar.visible());
  EXPECT_TRUE(bar.temporary());
  // The form is fetched from the same context the add-in uses, so the faces are compared with the
  // very pictures they were pasted from.
  frmAddIn& pictures = ctx_.form<frmAddIn>();
  struct Expected {
    const char* caption;
    const ui::Picture& face;
  };
  const Expected expected[] = {{"Send SMS", pictures.picSendSMS},
                               {"Delivery Report", pictures.picDeliverRep},
                               {"Get Credits Balance", pictures.picBuySMS},
                               {"Proxy Settings", pictures.picSettings},
                               {"Fill Mobile Numbers", pictures.picFillMNO},
                               {"Interactive Demo", pictures.picDemo}};
  ASSERT_EQ(bar.controlCount(), 6);
  for (int i = 1; i <= 6; ++i) {
    auto& b = dynamic_cast<MemoryCommandBarButton&>(bar.controlAt(i));
    SCOPED_TRACE(b.caption());
    // Bar positions start at 1 and the table at 0, hence the shift by one.
    EXPECT_EQ(b.caption(), expected[i - 1].caption);
    EXPECT_EQ(b.face(), expected[i - 1].face.image());
    EXPECT_EQ(b.faceId(), kPlainFaceId);
    EXPECT_EQ(b.style(), ButtonStyle::IconAndCaption);
    EXPECT_TRUE(b.visible());
    EXPECT_TRUE(b.enabled());
    EXPECT_TRUE(b.temporary());
    EXPECT_TRUE(b.hasClickHandler());
  }
  // The last face pasted stays on the clipboard.
  ASSERT_TRUE(ui_->clipboardPicture().has_value());
  // Fill Mobile Numbers stands fifth, yet its picture is the one left behind. Its face is thus
  // pasted after that of the sixth button, so the order of building differs from the order on the
  // bar.
  EXPECT_EQ(*ui_->clipboardPicture(), pictures.picFillMNO.image());
}

TEST_F(ConnectTest, ASecondConnectionShowsTheErrorAndBuildsNothingMore) {
  connect();
  const int barsBefore = bars_.count();
  // A second add-in on the same context and bars would need a toolbar with the same name, and a
  // bar name can be added only once. The failure must leave one toolbar and one menu.
  auto second = std::make_unique<Connect>(ctx_, bars_);
  second->AddinInstance_OnConnection(ctx_.app());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Invalid procedure call or argument");
  EXPECT_EQ(boxes()[0].buttons, ui::Buttons::OK);
  EXPECT_EQ(boxes()[0].icon, ui::Icon::None);
  EXPECT_EQ(boxes()[0].title, "VLRS_Excel");
  EXPECT_EQ(bars_.count(), barsBefore);
  EXPECT_EQ(customPopups(), 1);
  EXPECT_EQ(toolbar().controlCount(), 6);
  // The first add-in's menu still follows the login.
  second.reset();
  scriptLogin("000");
  item("Login").click();
  EXPECT_FALSE(item("Login").enabled());
}

TEST_F(ConnectTest, AnErrorMidwayKeepsWhatWasBuilt) {
  // The scheme is not accepted, which makes the connection fail after the reseller domain and
  // proxy settings are in place but before the modes list is stored.
  ctx_.setGatewayOverride("ftp://127.0.0.1");
  settings_->save(kSettingsApp, kSectionProxySettings, kKeyProxyType, "1");
  connect();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].icon, ui::Icon::None);
  EXPECT_EQ(boxes()[0].title, "VLRS_Excel");
  EXPECT_FALSE(boxes()[0].text.empty());
  // Steps before the failure ran, the rest did not.
  EXPECT_EQ(ctx_.state.ResellerDomain, ctx_.constants().resellerDomain);
  EXPECT_EQ(ctx_.state.ProxyType, 1);
  // The default text tells a missing entry from one stored empty.
  EXPECT_EQ(settings_->read(kSettingsApp, kSectionStartup, kKeyModes, "<absent>"), "<absent>");
  // Only the built-in menu bar is left, so neither toolbar nor menu was begun.
  EXPECT_EQ(bars_.count(), 1);
  EXPECT_EQ(customPopups(), 0);
}

TEST_F(ConnectTest, AnOldMenuOfTheAddInIsReplaced) {
  CommandBarPopup& old = bars_.menuBar().addPopup(1, false);
  // The caption is what marks a pop-up as an earlier menu of this add-in. It is removed, and the
  // new one takes the place before the last menu, leaving one custom pop-up.
  old.setCaption("&DOZ_Izazureduru");
  connect();
  EXPECT_EQ(customPopups(), 1);
  EXPECT_EQ(menu().caption(), ctx_.state.ResellerDomain);
}

TEST_F(ConnectTest, OnlyTheFirstCustomMenuIsLookedAt) {
  bars_.menuBar().addPopup(1, false).setCaption("Other add-in");
  // The old caption stands second here. The search stops at "Other add-in", finds a different
  // caption and removes nothing, so both stay and the new menu makes three.
  bars_.menuBar().addPopup(2, false).setCaption("&DOZ_Izazureduru");
  connect();
  EXPECT_EQ(customPopups(), 3);
}

TEST_F(ConnectTest, DisconnectionRemovesNothing) {
  connect();
  // Menu and toolbar are created as temporary controls, and disconnecting leaves them where they
  // are.
  addin_->AddinInstance_OnDisconnection();
  EXPECT_EQ(toolbar().controlCount(), 6);
  EXPECT_EQ(menu().controlCount(), 10);
}

// --- commands ---------------------------------------------------------------------------------------

TEST_F(ConnectTest, SendSmsAndDeliveryReportNeedAWorkbook) {
  connect();
  // No workbook is open here. Both ways to each command are tried, since menu and toolbar have
  // separate buttons with their own handlers.
  for (MemoryCommandBarButton* b :
       {&item("Send SMS"), &tool("Send SMS"), &item("Delivery Report"), &tool("Delivery Report")}) {
    SCOPED_TRACE(b->caption());
    // Cleared on each turn so that the count of one belongs to this click alone.
    ui_->clearBoxes();
    EXPECT_FALSE(b->click());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Work book does not exit. Please check");
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  }
  // The workbook check comes before the login check: no login form appears although nobody is
  // logged in.
  EXPECT_TRUE(ui_->modalForms().empty());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ConnectTest, SendSmsAsksForALoginAndStopsWhenNoneIsMade) {
  app_->newWorkbook();
  connect();
  // The login form has no script here, so it is shown and closes without a login. The command then
  // ends without a message.
  item("Send SMS").click();
  EXPECT_EQ(ui_->modalForms(), (std::vector<std::string>{"frmLogin"}));
  EXPECT_TRUE(opened_.empty());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ConnectTest, ALoginThroughSendSmsSwitchesTheMenu) {
  app_->newWorkbook();
  connect();
  // "000" is the reply for success. The login form opens inside the click, and the command goes on
  // to its own form once the login is made.
  scriptLogin("000");
  tool("Send SMS").click();
  EXPECT_EQ(opened_, (std::vector<std::string>{"frmSendSMS"}));
  EXPECT_FALSE(item("Login").enabled());
  EXPECT_TRUE(item("Logout").enabled());
  // Logged in now: no second login form.
  item("Send SMS").click();
  EXPECT_EQ(ui_->modalForms().size(), 1u);
  EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(ConnectTest, DeliveryReportOpensWithoutALoginCheck) {
  app_->newWorkbook();
  connect();
  tool("Delivery Report").click();
  EXPECT_EQ(opened_, (std::vector<std::string>{"frmDR"}));
  EXPECT_TRUE(ui_->modalForms().empty());
}

TEST_F(ConnectTest, SchedulerAndFillMobileNumbersNeedALoginButNoWorkbook) {
  connect();
  scriptLogin("000");
  // One scripted login is enough for the three clicks: the first makes the login and the other two
  // find it in the state, hence a single modal form.
  item("Scheduler").click();
  EXPECT_EQ(opened_, (std::vector<std::string>{"frmScheduler"}));
  EXPECT_FALSE(item("Login").enabled());
  tool("Fill Mobile Numbers").click();
  item("Fill Mobile Numbers").click();
  EXPECT_EQ(opened_, (std::vector<std::string>{"frmScheduler", "frmClient_MNO_Map", "frmClient_MNO_Map"}));
  EXPECT_EQ(ui_->modalForms().size(), 1u);
  // The login itself leaves a box, so the list is not empty and only the workbook message is ruled
  // out.
  EXPECT_TRUE(std::none_of(boxes().begin(), boxes().end(),
                           [](const auto& b) { return b.text == "Work book does not exit. Please check"; }));
}

TEST_F(ConnectTest, SchedulerAndFillMobileNumbersStopWhenTheLoginFails) {
  connect();
  for (const char* caption : {"Scheduler", "Fill Mobile Numbers"}) {
    // Each click needs a script of its own because the failed login uses up the queued reply.
    // "003" refuses the password, so neither command reaches its form.
    scriptLogin("003");
    item(caption).click();
  }
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(enabledItems().size(), 9u);
  EXPECT_FALSE(item("Logout").enabled());
}

TEST_F(ConnectTest, LoginItemSwitchesTheMenuOnlyOnSuccess) {
  connect();
  // A refused user name comes first and must leave the menu as it was; the same item then succeeds
  // on the second try.
  scriptLogin("002");
  item("Login").click();
  EXPECT_TRUE(item("Login").enabled());
  EXPECT_FALSE(item("Logout").enabled());
  scriptLogin("000");
  item("Login").click();
  EXPECT_FALSE(item("Login").enabled());
  EXPECT_TRUE(item("Logout").enabled());
}

TEST_F(ConnectTest, LogoutSwitchesBackAndLeavesTheOtherItemsEnabled) {
  connect();
  scriptLogin("000");
  item("Login").click();
  item("Logout").click();
  EXPECT_FALSE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(boxes().back().text, "Logged out successfully");
  std::vector<std::string> expected = kMenuCaptions;
  // Removes Logout, the last caption. All the others, including those a login had enabled, must be
  // enabled after the logout.
  expected.pop_back();
  EXPECT_EQ(enabledItems(), expected);
  // The next command that needs a login asks for it again.
  app_->newWorkbook();
  item("Send SMS").click();
  // One form from the first login and one from this command, which shows that the logout cleared
  // the login in the state too.
  EXPECT_EQ(ui_->modalForms().size(), 2u);
}

TEST_F(ConnectTest, AFailedAttemptOfALoggedInUserSwitchesToLoggedOut) {
  connect();
  scriptLogin("000");
  item("Login").click();
  // Another login from anywhere (a form that asks for one) fails.
  http_->queueReply("003");
  // The form is used directly, without any menu item. The menu can learn of the failure only
  // through the login listener, and it must switch back to logged out.
  frmLogin& f = ctx_.form<frmLogin>();
  f.txtUserName.setText("bob");
  f.txtPasswd.setText("wrong");
  f.cmdLogin_Click();
  EXPECT_FALSE(ctx_.state.IsLoggedIn);
  EXPECT_TRUE(item("Login").enabled());
  EXPECT_FALSE(item("Logout").enabled());
}

TEST_F(ConnectTest, BalanceFromTheToolbarSwitchesTheMenuWhenLoggedIn) {
  connect();
  ctx_.state.UserName = "bob";
  ctx_.state.Password = "abc";
  // Setting the field sends no notification, so the menu still shows Login. The balance command
  // itself has to bring the menu in line.
  ctx_.state.IsLoggedIn = true;  // logged in by a form before the menu knew
  http_->queueReply("<ServerResponse_Balance>7</ServerResponse_Balance>");
  tool("Get Credits Balance").click();
  EXPECT_EQ(boxes().back().text, "Your credit balance is 7");
  EXPECT_FALSE(item("Login").enabled());
  EXPECT_TRUE(item("Logout").enabled());
}

// The command sends its request at once. The target is the base URL set on connection followed by
// the path of the page.
TEST_F(ConnectTest, GetModeSubmissionsNeedsNoLogin) {
  connect();
  http_->queueReply("<DOZ_Izazureduru>L-Microsoft Excel</DOZ_Izazureduru>");
  item("Get Mode Submissions").click();
  EXPECT_TRUE(ui_->modalForms().empty());
  EXPECT_EQ(http_->lastRequest().target, ctx_.state.BaseURL + "/SMS_Excel/Get_Modes.asp");
  EXPECT_EQ(boxes().back().text, "Mode of submissions has been downloaded");
}

TEST_F(ConnectTest, ProxySettingsOpenWithoutLoginFromMenuAndToolbar) {
  connect();
  item("Proxy Settings").click();
  tool("Proxy Settings").click();
  EXPECT_EQ(ui_->modalForms(), (std::vector<std::string>{"frmProxySettings", "frmProxySettings"}));
  EXPECT_TRUE(boxes().empty());
}

// The click handlers exist but have no effect. The checks cover each trace a command could leave:
// boxes, forms, requests, opened names, enabled items and the login flag.
TEST_F(ConnectTest, InteractiveDemoChangesNothing) {
  connect();
  const auto enabledBefore = enabledItems();
  const GlobalState before = ctx_.state;
  item("Interactive Demo").click();
  tool("Interactive Demo").click();
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(ui_->modalForms().empty());
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(enabledItems(), enabledBefore);
  EXPECT_EQ(ctx_.state.IsLoggedIn, before.IsLoggedIn);
}

TEST_F(ConnectTest, PlaceholderFormsShowNothing) {
  app_->newWorkbook();
  // No forms are passed, so the defaults apply: the commands run through their checks and then
  // show nothing, without failing.
  addin_ = std::make_unique<Connect>(ctx_, bars_);
  addin_->AddinInstance_OnConnection(ctx_.app());
  // Set directly so that the commands that need a login go on without the login form.
  ctx_.state.IsLoggedIn = true;
  for (const char* caption : {"Send SMS", "Delivery Report", "Scheduler", "Fill Mobile Numbers"})
    item(caption).click();
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(ui_->modalForms().empty());
}

TEST_F(ConnectTest, ErrorsInsideSendSmsEndSilently) {
  app_->newWorkbook();
  connect();
  ctx_.state.IsLoggedIn = true;
  // The callback is replaced after the connection and still takes effect, so the handlers look it
  // up at click time and not when the menu is built.
  addin_->forms().showSendSMS = [](Application&) { throw RuntimeError{91, "Object variable not set"}; };
  item("Send SMS").click();
  // The error thrown by the form is caught inside the command and shows no box, unlike an error
  // during the connection.
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ConnectTest, ClicksAfterTheAddInIsGoneDoNothing) {
  connect();
  // The button belongs to the bars and not to the add-in, so the reference stays valid after the
  // add-in is destroyed. Its handler must notice that the add-in is gone and do nothing.
  MemoryCommandBarButton& login = item("Login");
  addin_.reset();
  EXPECT_EQ(ctx_.loginListenerCount(), 0u) << "no login reaches the gone menu";
  login.click();
  EXPECT_TRUE(ui_->modalForms().empty());
}

}  // namespace
}  // namespace vlrs
