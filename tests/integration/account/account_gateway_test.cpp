// The add-in's account commands against the local gateway, with the real transport, settings file
// and secret protector; a "restart" is a new Context on the same settings folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/connect.h"
#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "gateway/url_encode.h"
#include "host/memory_command_bars.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "integration/transport/loopback.h"
#include "integration/transport/tinyproxy_process.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "shell/context.h"
#include "shell/settings_keys.h"
#include "support/gateway_process.h"
#include "support/temp_dir.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

using testing::GatewayProcess;
using testing::TempDir;
using testing::TinyproxyProcess;

// Compared whole with the box text, line breaks included, so any change to the add-in's wording
// fails the tests that use it.
constexpr const char* kNoResponseQuestion =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!\n\nDo You Want To Edit Proxy "
    "Settings?";

// One run of the host: a Context with the real adapters, the in-memory command bars and the add-in,
// connected to the gateway at `url`.
class HostSession {
 public:
  // The connection call comes last because the add-in may use any adapter from then on. The
  // gateway address, too, is set before it.
  HostSession(const std::filesystem::path& settingsDir, const std::string& url) {
    auto ui = std::make_unique<ui::HeadlessUi>();
    // The context takes over the UI on the next line; this plain pointer stays for the tests and
    // is good for as long as ctx holds that UI.
    ui_ = ui.get();
    ctx.setUi(std::move(ui));
    ctx.setHttp(std::make_unique<CurlHttpClient>(ctx.state, *ui_));
    ctx.setSettings(std::make_unique<IniSettingsStore>(settingsDir));
    ctx.setSecrets(std::make_unique<SodiumSecretProtector>(settingsDir));
    // Time and chance are pinned, so a run does not depend on when it happens.
    ctx.setClock(std::make_unique<FixedClock>(LocalDateTime{2026, 12, 18, 1, 5, 30}));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.5}));
    ctx.setApp(std::make_unique<MemoryApplication>());
    ctx.setGatewayOverride(url);
    bars_ = std::make_unique<MemoryCommandBars>(*ui_);
    addin_ = std::make_unique<Connect>(ctx, *bars_);
    addin_->AddinInstance_OnConnection(ctx.app());
  }

  ui::HeadlessUi& ui() { return *ui_; }
  MemoryCommandBarButton& item(std::string_view caption) {
    // Takes the last control on the menu bar to be the add-in's menu. If it is not a popup the
    // cast throws, and the caption must exist in the menu because the result is dereferenced.
    MemoryCommandBar& bar = bars_->menuBar();
    auto& menu = dynamic_cast<MemoryCommandBarPopup&>(bar.controlAt(bar.controlCount() - 1));
    return *menu.itemByCaption(caption);
  }
  // Registers what to do when frmLogin is shown and opens nothing itself, so it has to come before
  // the click on Login. The handler keeps its own copies of both strings because it runs after
  // this call has returned.
  void scriptLogin(std::string user, std::string password) {
    ui_->onModal("frmLogin", [user, password](ui::Form& f) {
      auto& login = dynamic_cast<frmLogin&>(f);
      login.txtUserName.setText(user);
      login.txtPasswd.setText(password);
      login.cmdLogin.click();
    });
  }
  // Gives an empty string when no box has been shown. Boxes pile up over a session, so this can
  // also be one from an earlier step.
  std::string lastBox() const { return ui_->boxes().empty() ? "" : ui_->lastBox().text; }

  // Declared first so that it is destroyed last: the add-in and the command bars, which were built
  // on the context and its UI, go before it.
  Context ctx;

 private:
  ui::HeadlessUi* ui_ = nullptr;
  std::unique_ptr<MemoryCommandBars> bars_;
  std::unique_ptr<Connect> addin_;
};

// Each test has its own gateway and its own settings folder. Calling startHost() again within a
// test gives a new session on the same folder, which plays the restart.
class AccountGatewayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fields run name, password, credits: bob has 150 credits and broke has none. The further
    // 1 on the account named blocked is what gets its login refused in RefusedLogins.
    sim_ = std::make_unique<GatewayProcess>(
        std::vector<std::string>{"--reseller-domain", DefaultBuildConstants().resellerDomain, "--account",
                                 "bob:abc:150", "--account", "blocked:pw:10:1", "--account", "broke:pw:0"});
    ASSERT_FALSE(sim_->baseUrl().empty()) << "the local gateway did not start";
  }
  std::unique_ptr<HostSession> startHost() {
    return std::make_unique<HostSession>(dir_.path(), sim_->baseUrl());
  }

  // A machine's own proxy must not change what these tests see.
  testing::ScopedProxyEnvironment env_;
  // Outlives every HostSession a test makes, so what one session saves the next can read.
  TempDir dir_;
  std::unique_ptr<GatewayProcess> sim_;
};

TEST_F(AccountGatewayTest, LoginBalanceAndLogout) {
  auto host = startHost();
  EXPECT_TRUE(host->ui().boxes().empty());
  // The blanks around the name are deliberate: the login has to succeed in spite of them.
  host->scriptLogin(" bob ", "abc");
  host->item("Login").click();
  EXPECT_EQ(host->lastBox(), "Logged in successfully");
  EXPECT_TRUE(host->ctx.state.IsLoggedIn);
  EXPECT_FALSE(host->item("Login").enabled());

  // The 150 is the credit figure bob was given on the gateway's command line.
  host->item("Get Credits Balance").click();
  EXPECT_EQ(host->lastBox(), "Your credit balance is 150");

  host->item("Logout").click();
  EXPECT_EQ(host->lastBox(), "Logged out successfully");
  EXPECT_FALSE(host->item("Logout").enabled());
}

TEST_F(AccountGatewayTest, RefusedLogins) {
  struct Case {
    const char* user;
    const char* password;
    const char* message;
  };
  // One host goes through all four cases, so a refusal must leave the Login item usable for the
  // next one.
  auto host = startHost();
  for (const Case& c : {Case{"bob", "wrong", "Invalid Password"}, Case{"nobody", "abc", "Invalid User Name"},
                        Case{"blocked", "pw", "Your account has been blocked"},
                        Case{"broke", "pw", "No Balance. Please buy SMS credits from DOZ_Izazureduru"}}) {
    // Names the user in a failure message, since the cases share the same checks.
    SCOPED_TRACE(c.user);
    host->scriptLogin(c.user, c.password);
    host->item("Login").click();
    EXPECT_EQ(host->lastBox(), c.message);
    EXPECT_FALSE(host->ctx.state.IsLoggedIn);
    EXPECT_TRUE(host->item("Login").enabled());
  }
}

// The inner block ends the first host before the second starts, so the second list can come only
// from what was saved in the settings folder.
TEST_F(AccountGatewayTest, DownloadedModesReplaceTheBuiltInListAndSurviveARestart) {
  const std::string downloaded = "L-Microsoft Excel,X-Extra Mode";
  {
    auto host = startHost();
    // Shows the starting point: before any download the setting holds the built-in list.
    EXPECT_EQ(host->ctx.settings().read(kSettingsApp, kSectionStartup, kKeyModes, ""), kBuiltInModes);
    // The gateway serves a list of its own this once.
    const std::string reply = host->ctx.http().HttpPost(
        "_sim/faults", "page=SMS_Excel%2FGet_Modes.asp&kind=status&text=" +
                           UrlEncode("<DOZ_Izazureduru>" + downloaded + "</DOZ_Izazureduru>"));
    // Stops here if the reply was not set up, as the download below would then bring some other
    // list.
    ASSERT_EQ(reply, "ok\n");
    host->item("Get Mode Submissions").click();
    EXPECT_EQ(host->lastBox(), "Mode of submissions has been downloaded");
  }
  auto restarted = startHost();
  EXPECT_EQ(restarted->ctx.settings().read(kSettingsApp, kSectionStartup, kKeyModes, ""), downloaded);
}

// The first request fails and asks the question; the queued Yes opens the proxy form, which is
// cancelled; the retry fails and asks again. No second answer is queued and the attempt ends
// there, hence two equal boxes but one proxy form.
TEST_F(AccountGatewayTest, NoReplyOffersTheProxyFormAndRetriesOnce) {
  sim_->stop();
  auto host = startHost();
  host->ui().onModal("frmProxySettings",
                     [](ui::Form& f) { dynamic_cast<frmProxySettings&>(f).cmdCancel.click(); });
  host->ui().queueAnswer(ui::Answer::Yes);
  host->scriptLogin("bob", "abc");
  host->item("Login").click();
  std::vector<std::string> texts;
  for (const auto& b : host->ui().boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{kNoResponseQuestion, kNoResponseQuestion}));
  // The login form appears once: the retry repeats the request without asking for the name and
  // password again.
  EXPECT_EQ(host->ui().modalForms(), (std::vector<std::string>{"frmLogin", "frmProxySettings"}));
  EXPECT_FALSE(host->ctx.state.IsLoggedIn);
}

TEST_F(AccountGatewayTest, ANamedProxySavedOnTheFormIsUsedAfterARestart) {
  if (TinyproxyProcess::BinaryPath().empty()) GTEST_SKIP() << "tinyproxy is not installed";
  // Held by pointer so that the proxy can be ended in the middle of the test.
  auto proxy = std::make_unique<TinyproxyProcess>("proxyuser", "pr0xy-pw");
  ASSERT_TRUE(proxy->ready()) << "tinyproxy did not start";
  {
    auto host = startHost();
    const int port = proxy->port();
    host->ui().onModal("frmProxySettings", [port](ui::Form& f) {
      auto& form = dynamic_cast<frmProxySettings&>(f);
      // List index 2 is the choice that comes back as ProxyType 3 after the restart.
      form.cboProxyType.setListIndex(2);
      form.txtHostName.setText("127.0.0.1");
      form.txtPort.setText(std::to_string(port));
      form.txtUserName.setText("proxyuser");
      form.txtPassword.setText("pr0xy-pw");
      form.cmdOk.click();
    });
    host->item("Proxy Settings").click();
    EXPECT_TRUE(host->ui().boxes().empty());
  }
  // The password is not in the settings file in the clear.
  const std::string file = testing::ReadAll(dir_.path() / IniSettingsStore::kFileName);
  // Finding the host name proves that the proxy settings did reach the file; without that, the
  // missing password below would prove nothing.
  EXPECT_NE(file.find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(file.find("pr0xy-pw"), std::string::npos);

  auto host = startHost();
  EXPECT_EQ(host->ctx.state.ProxyType, 3);
  EXPECT_EQ(host->ctx.state.ProxyPort, proxy->port());
  // The new session recovers the full password, so its stored form can be read back with what the
  // settings folder holds.
  EXPECT_EQ(host->ctx.state.ProxyUserPWD, "pr0xy-pw");
  host->scriptLogin("bob", "abc");
  host->item("Login").click();
  EXPECT_EQ(host->lastBox(), "Logged in successfully");

  // With the proxy gone the gateway, still running, cannot be reached: the requests went through it.
  proxy.reset();
  // Login is disabled while logged in, so the session is logged out before the second attempt.
  host->item("Logout").click();
  host->item("Login").click();
  EXPECT_EQ(host->lastBox(), kNoResponseQuestion);
}

}  // namespace
}  // namespace vlrs
