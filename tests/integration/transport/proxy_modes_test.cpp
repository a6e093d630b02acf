/*
 * Sends requests with the curl client through a real tinyproxy to a loopback target, and reads
 * from the target's record which way they went. SetUp starts the proxy, then the target, and
 * points state_ at the target. A test then picks a connection mode through state_.ProxyType, or
 * sets proxy variables through env_, calls client_ and checks both the reply and seen(). The reply
 * "000" comes from the target itself, so getting it proves that the request arrived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/pages.h"
#include "httplib_server.h"
#include "loopback.h"
#include "platform/curl_http_client.h"
#include "shell/global_state.h"
#include "tinyproxy_process.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

using testing::LoopbackServer;
using testing::TinyproxyProcess;

constexpr const char* kProxyUser = "proxyuser";
constexpr const char* kProxyPassword = "s3cret";

// The target records every request it sees and whether it came through the proxy (tinyproxy adds a
// Via header).
struct SeenRequest {
  std::string path;
  bool viaProxy = false;
};

class ProxyModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests may rely on
    // proxy_ and target_ being set.
    if (TinyproxyProcess::BinaryPath().empty()) GTEST_SKIP() << "tinyproxy is not installed";
    proxy_ = std::make_unique<TinyproxyProcess>(kProxyUser, kProxyPassword);
    ASSERT_TRUE(proxy_->ready()) << "tinyproxy did not start";
    target_ = std::make_unique<LoopbackServer<>>([this](httplib::Server& s) {
      const auto record = [this](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread while the test reads seen_ from its own.
        std::lock_guard lock(mutex_);
        seen_.push_back({req.path, req.has_header("Via")});
        res.set_content("000", "text/plain");
      };
      // The pattern takes any path, so a request to a wrong page is recorded as well and shows up
      // in the path and count checks.
      s.Post(".*", record);
      s.Get(".*", record);
    });
    ASSERT_TRUE(target_->valid());
    state_.GatewayHost = "127.0.0.1";
    state_.GatewayPort = target_->port();
  }

  void useNamedProxy(const std::string& user, const std::string& password) {
    // Mode 3 goes with the name, port and credentials below; the tests use 0 for the system's
    // configuration and 1 for a direct connection.
    state_.ProxyType = 3;
    state_.ProxyName = "127.0.0.1";
    state_.ProxyPort = proxy_->port();
    state_.ProxyUserName = user;
    state_.ProxyUserPWD = password;
  }
  // The system's configuration: the environment, with the credentials in the address.
  void configureSystemProxy() {
    env_.set("http_proxy", std::string("http://") + kProxyUser + ":" + kProxyPassword +
                               "@127.0.0.1:" + std::to_string(proxy_->port()));
  }
  std::vector<SeenRequest> seen() {
    // Returns a copy made under the lock, so the caller can look through it while the server goes
    // on recording.
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string modesAddress() const {
    return "http://127.0.0.1:" + std::to_string(target_->port()) + std::string(kPathGetModes);
  }

  // Declaration order matters: env_ clears the proxy variables before client_ exists and restores
  // them last. The target comes after mutex_ and seen_, which its handlers use, so it is destroyed
  // before them.
  testing::ScopedProxyEnvironment env_;
  std::unique_ptr<TinyproxyProcess> proxy_;
  std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::unique_ptr<LoopbackServer<>> target_;
  GlobalState state_;
  ui::HeadlessUi ui_;
  CurlHttpClient client_{state_, ui_};
};

TEST_F(ProxyModesTest, NamedProxyCarriesTheRequestWithItsCredentials) {
  useNamedProxy(kProxyUser, kProxyPassword);
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "user=a"), "000");
  const auto requests = seen();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/SMS_Excel/Get_Balance.asp");
  EXPECT_TRUE(requests[0].viaProxy);
}

TEST_F(ProxyModesTest, NamedProxyRefusesWrongCredentials) {
  // A wrong password, an unknown user and no credentials at all.
  for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
           {kProxyUser, "wrong"}, {"someone", kProxyPassword}, {"", ""}}) {
    useNamedProxy(user, password);
    // The proxy's refusal page may be the reply, but the request never reaches the gateway.
    EXPECT_NE(client_.HttpPost(kPageGetBalance, "user=a"), "000") << user;
  }
  EXPECT_TRUE(seen().empty());
}

TEST_F(ProxyModesTest, NamedProxyIgnoresTheBypassListOfTheSystem) {
  env_.set("no_proxy", "127.0.0.1,localhost");
  useNamedProxy(kProxyUser, kProxyPassword);
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "user=a"), "000");
  // The count is asserted first because indexing an empty vector is undefined.
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_TRUE(seen()[0].viaProxy);
}

TEST_F(ProxyModesTest, SystemConfigurationUsesTheEnvironmentProxy) {
  configureSystemProxy();
  state_.ProxyType = 0;
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "user=a"), "000");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_TRUE(seen()[0].viaProxy);
}

TEST_F(ProxyModesTest, SystemConfigurationHonoursItsBypassList) {
  configureSystemProxy();
  // Only this line differs from the setup of the test before, so the bypass list alone accounts
  // for the missing Via header.
  env_.set("no_proxy", "127.0.0.1");
  state_.ProxyType = 0;
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "user=a"), "000");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_FALSE(seen()[0].viaProxy);
}

TEST_F(ProxyModesTest, DirectIgnoresTheEnvironmentProxy) {
  configureSystemProxy();
  state_.ProxyType = 1;
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "user=a"), "000");
  ASSERT_EQ(seen().size(), 1u);
  EXPECT_FALSE(seen()[0].viaProxy);
}

TEST_F(ProxyModesTest, ModeChangesTakeEffectWithTheNextCall) {
  configureSystemProxy();
  state_.ProxyType = 0;
  // Both replies would be "000", so the order of the Via flags below is what tells the two calls
  // apart.
  client_.HttpPost(kPageGetBalance, "user=a");
  state_.ProxyType = 1;
  client_.HttpPost(kPageGetBalance, "user=a");
  const auto requests = seen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].viaProxy);
  EXPECT_FALSE(requests[1].viaProxy);
}

TEST_F(ProxyModesTest, GetUsesTheSystemConfigurationWhateverTheMode) {
  configureSystemProxy();
  state_.ProxyType = 1;
  EXPECT_EQ(client_.HttpGet(modesAddress()), "000");
  // A named proxy that does not exist is not asked either.
  useNamedProxy("x", "y");
  // Replaces the real proxy's port that useNamedProxy filled in, so a GET that followed the named
  // proxy could not get through.
  state_.ProxyPort = 1;
  EXPECT_EQ(client_.HttpGet(modesAddress()), "000");
  const auto requests = seen();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].viaProxy);
  EXPECT_TRUE(requests[1].viaProxy);
}

}  // namespace
}  // namespace vlrs
