// Where the passwords go: a login, a large send (whose request carries the password only url-encoded,
// as the gateway's bulk page asks) and a named proxy with its own password are run against the local
// gateway with the real settings file, secret protector and workbook files. Afterwards no file the
// product wrote and no message it showed holds either password in the clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "gateway/url_encode.h"
#include "host_session.h"
#include "integration/transport/loopback.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/settings_keys.h"
#include "support/local_gateway.h"
#include "support/temp_dir.h"

namespace vlrs::testing {
namespace {

constexpr const char* kLoginPassword = "Login-Pa55word";
constexpr const char* kProxyPassword = "Proxy-Pa55word";
constexpr int kLargeSend = 1002;  // the first count sent with passEncode=No

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The forms a password could take that anyone can read back.
std::vector<std::string> ClearForms(const std::string& password) {
  return {password, UrlEncode(password)};
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

TEST(SecretsTest, NoFileOrMessageHoldsAPasswordInTheClear) {
  ScopedProxyEnvironment proxyEnv;
  TempDir home;
  const std::filesystem::path config = home.path() / "config";
  const std::filesystem::path output = home.path() / "output";
  std::filesystem::create_directories(output);
  // Whatever the product would put in the user's folders lands in the temporary home.
  ScopedVariable homeVar("HOME", home.path().string());
  ScopedVariable configVar("XDG_CONFIG_HOME", (home.path() / "xdg-config").string());
  ScopedVariable stateVar("XDG_STATE_HOME", (home.path() / "xdg-state").string());

  LocalGateway gateway({"--account", std::string("carol:") + kLoginPassword + ":100000", "--reseller-domain",
                        DefaultBuildConstants().resellerDomain});
  ASSERT_FALSE(gateway.baseUrl().empty()) << "the local gateway did not start";
  HostSession host(HostOptions{gateway.baseUrl(), config, true});

  // Login.
  {
    frmLogin& login = host.ctx.form<frmLogin>();
    login.txtUserName.setText("carol");
    login.txtPasswd.setText(kLoginPassword);
    login.cmdLogin_Click();
    ASSERT_EQ(host.lastBox(), "Logged in successfully");
  }

  // A send large enough for the page that takes the password unscrambled.
  MemoryWorkbook& book = host.app->newWorkbook(1);
  MemorySheet& sheet = *book.activeSheet();
  sheet.setLiteralText({1, 1}, "Mobile");
  sheet.setLiteralText({1, 2}, "Name");
  for (int r = 2; r <= kLargeSend + 1; ++r) {
    sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
    sheet.setLiteralText({r, 2}, "customer " + std::to_string(r));
  }
  {
    frmSendSMS& form = host.openSendForm();
    form.txtStartRow.setText("2");
    form.txtEndRow.setText(std::to_string(kLargeSend + 1));
    form.txtMsg.setText("Dear #B#, your order is ready");
    form.cmdSend_Click();
    ASSERT_EQ(host.lastBox(), std::to_string(kLargeSend) + " SMS Messages Sent");
    ASSERT_NE(gateway.lastBody().find("&passEncode=No&passwd="), std::string::npos);
  }

  // The workbook saved, in both formats the product writes.
  host.app->saveAs(book, (output / "customers.xlsx").string());
  host.app->saveAs(book, (output / "customers.csv").string());

  // A named proxy with its own password, saved in the settings.
  {
    frmProxySettings& proxy = host.ctx.form<frmProxySettings>();
    proxy.cboProxyType.setListIndex(2);  // a named proxy
    proxy.txtHostName.setText("proxy.example.net");
    proxy.txtPort.setText("3128");
    proxy.txtUserName.setText("carol-proxy");
    proxy.txtPassword.setText(kProxyPassword);
    proxy.cmdOk_Click();
  }
  // The proxy settings were saved, the password in its protected form.
  const IniSettingsStore stored(config);
  EXPECT_EQ(stored.read(kSettingsApp, kSectionProxySettings, kKeyProxyUserName, ""), "carol-proxy");
  EXPECT_TRUE(stored.read(kSettingsApp, kSectionProxySettings, kKeyProxyUserPWD, "")
                  .starts_with(SodiumSecretProtector::kPrefix));
  EXPECT_TRUE(std::filesystem::exists(config / SodiumSecretProtector::kKeyFileName));

  const std::vector<std::filesystem::path> written = FilesBelow(home.path());
  ASSERT_GE(written.size(), 4u);  // settings, key, two workbooks
  for (const std::string password : {kLoginPassword, kProxyPassword}) {
    for (const std::string& form : ClearForms(password)) {
      for (const auto& file : written) {
        EXPECT_EQ(ReadAll(file).find(form), std::string::npos) << file << " holds " << form;
      }
      for (const auto& box : host.ui->boxes()) {
        EXPECT_EQ(box.text.find(form), std::string::npos) << "the message \"" << box.text << "\"";
        EXPECT_EQ(box.title.find(form), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace vlrs::testing
