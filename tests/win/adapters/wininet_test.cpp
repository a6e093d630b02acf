#include <gtest/gtest.h>

#include <string>

#include "base/cp1252.h"
#include "gateway/pages.h"
#include "local_gateway_env.h"
#include "shell/global_state.h"
#include "ui/headless_ui.h"
#include "win/wininet_http_client.h"

namespace vlrs::win {
namespace {

class WinInetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = testing::LocalGatewayFromEnvironment();
    if (!env_.valid()) GTEST_SKIP() << "run through with_local_gateway.sh";
    state_.GatewayHost = "127.0.0.1";
    state_.GatewayPort = env_.gatewayPort;
    state_.GatewayScheme = "http";
    control("/_sim/reset", "");
  }

  // The gateway's control pages, always straight to it.
  std::string control(const std::string& path, const std::string& body) {
    GlobalState direct = state_;
    direct.ProxyType = 1;
    WinInetHttpClient client(direct, ui_);
    return client.HttpPost(path.substr(1), body);
  }
  std::string sim(const std::string& path) {
    WinInetHttpClient client(state_, ui_);
    return client.HttpGet("http://127.0.0.1:" + std::to_string(env_.gatewayPort) + path);
  }
  int requestCount() {
    const std::string lines = sim("/_sim/requests?format=lines");
    int n = 0;
    for (char c : lines) n += c == '\n';
    return n;
  }
  void useProxy(const std::string& user, const std::string& password) {
    state_.ProxyType = 3;
    state_.ProxyName = "127.0.0.1";
    state_.ProxyPort = static_cast<std::int16_t>(env_.proxyPort);
    state_.ProxyUserName = user;
    state_.ProxyUserPWD = password;
  }

  testing::LocalGatewayEnv env_;
  GlobalState state_;
  ui::HeadlessUi ui_;
};

TEST_F(WinInetTest, DirectPostSendsTheBodyAsWindows1252Bytes) {
  state_.ProxyType = 1;
  WinInetHttpClient client(state_, ui_);
  // The body as RequestBody composes it, in the gateway's code page: it goes out as it stands.
  const std::string reply =
      client.HttpPost(kPageGetBalance, Utf8ToCp1252("user=winuser&note=Gr\xC3\xBC\xC3\x9F"
                                                    "e \xE2\x82\xAC"));
  EXPECT_FALSE(reply.empty());
  // HttpGet reads the recorded bytes as Windows-1252: only bytes sent in that code page read back as
  // the text that went in.
  EXPECT_EQ(sim("/_sim/requests/last/body"),
            "user=winuser&note=Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC");
  EXPECT_EQ(reply, sim("/_sim/requests/last/reply"));
  EXPECT_EQ(requestCount(), 1);
}

TEST_F(WinInetTest, NamedProxyCarriesTheRequestWithItsCredentials) {
  useProxy(env_.proxyUser, env_.proxyPassword);
  WinInetHttpClient client(state_, ui_);
  const std::string reply = client.HttpPost(kPageGetBalance, "user=winuser");
  EXPECT_FALSE(reply.empty());
  EXPECT_EQ(reply, sim("/_sim/requests/last/reply"));
  EXPECT_EQ(requestCount(), 1);
}

TEST_F(WinInetTest, NamedProxyWithWrongCredentialsReachesNothing) {
  // Were the request to go around the proxy, the gateway would see it.
  for (const auto& [user, password] :
       {std::pair<std::string, std::string>{"proxyuser", "wrong"}, {"nobody", "pr0xy-secret"}}) {
    useProxy(user, password);
    WinInetHttpClient client(state_, ui_);
    // The proxy's refusal (tinyproxy answers 401) is an error page, no reply. tinyproxy closes
    // without reading the POST's body, so the kernel may reset the connection before its 401 is
    // read and then no status can come back: every try must give no reply, one must bring the status.
    bool statusSeen = false;
    for (int attempt = 0; attempt < 5 && !statusSeen; ++attempt) {
      const HttpReply refused = client.post(kPageGetBalance, "user=winuser");
      EXPECT_EQ(refused.body, "") << user;
      statusSeen = refused.failedStatus != 0;
    }
    EXPECT_TRUE(statusSeen) << user;
  }
  EXPECT_EQ(requestCount(), 0);
}

TEST_F(WinInetTest, AnErrorPageIsNoReplyAndKeepsItsStatusForTheCallers) {
  state_.ProxyType = 1;
  WinInetHttpClient client(state_, ui_);
  const HttpReply posted = client.post("SMS_Excel/NoSuchPage.asp", "user=winuser");
  EXPECT_EQ(posted.body, "");
  EXPECT_EQ(posted.failedStatus, 404);
  const HttpReply got = client.get("http://127.0.0.1:" + std::to_string(env_.gatewayPort) + "/_sim/nothing");
  EXPECT_EQ(got.body, "");
  EXPECT_EQ(got.failedStatus, 404);
  // A 2xx answer gives its body and no status.
  const HttpReply answered = client.post(kPageGetBalance, "user=winuser");
  EXPECT_FALSE(answered.body.empty());
  EXPECT_EQ(answered.failedStatus, 0);
}

TEST_F(WinInetTest, AnUnknownModeSendsNothing) {
  state_.ProxyType = 2;
  WinInetHttpClient client(state_, ui_);
  EXPECT_EQ(client.HttpPost(kPageGetBalance, "user=winuser"), "");
  EXPECT_EQ(requestCount(), 0);
}

TEST_F(WinInetTest, NothingListeningGivesAnEmptyReply) {
  state_.ProxyType = 1;
  state_.GatewayPort = 9;  // discard: nobody listens there on loopback
  WinInetHttpClient client(state_, ui_);
  EXPECT_EQ(client.HttpPost(kPageGetBalance, "user=winuser"), "");
}

}  // namespace
}  // namespace vlrs::win
