/*
 * Checks what the curl client puts on the wire and what it makes of good, failed, slow and broken
 * replies, without a proxy. LoopbackServer serves the ordinary answers; RawHttpServer is used
 * where the exact request bytes or a misbehaving reply matter. The fixture's client reads state_
 * at each call, so pointAt may redirect it between requests or even during one. HttpPost and
 * HttpGet give just the text, while post and get also give the failed status.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway/pages.h"
#include "httplib_server.h"
#include "loopback.h"
#include "platform/curl_http_client.h"
#include "raw_http_server.h"
#include "shell/global_state.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

using testing::LoopbackServer;
using testing::OkResponse;
using testing::RawHttpServer;
using testing::SendAll;

// Every byte value, many times over: far longer than one read buffer and order-sensitive.
std::string LongCp1252Body() {
  std::string body;
  // As 7 is odd, each run of 256 bytes holds every value once, and i / 256 shifts the next run by
  // one: byte 0 is 0, byte 256 is 1793 % 256 = 1. Swapped or lost blocks therefore change the
  // text.
  for (int i = 0; i < 300000; ++i) body.push_back(static_cast<char>((i * 7 + i / 256) % 256));
  return body;
}

class TransportTest : public ::testing::Test {
 protected:
  // Changes only host and port; the scheme keeps its default unless a test sets it.
  void pointAt(int port) {
    state_.GatewayHost = "127.0.0.1";
    state_.GatewayPort = port;
  }
  std::string localAddress(int port, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
  }

  // Comes before client_, so that no proxy variable of the machine is set while the client exists.
  testing::ScopedProxyEnvironment env_;
  GlobalState state_;
  ui::HeadlessUi ui_;
  CurlHttpClient client_{state_, ui_};
};

TEST_F(TransportTest, LongReplyArrivesWholeAndInOrder) {
  const std::string body = LongCp1252Body();
  // The handlers hold body by reference, so it is declared before the server and outlives it.
  LoopbackServer<> server([&](httplib::Server& s) {
    s.Post("/SMS_Excel/Get_DR.asp",
           [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
    s.Get("/SMS_Excel/Get_Modes.asp",
          [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
  });
  ASSERT_TRUE(server.valid());
  pointAt(server.port());
  // The reply is the Windows-1252 text turned into UTF-8.
  EXPECT_EQ(client_.HttpPost(kPageDeliveryReport, "a=1"), Cp1252ToUtf8(body));
  EXPECT_EQ(client_.HttpGet(localAddress(server.port(), kPathGetModes)), Cp1252ToUtf8(body));
}

TEST_F(TransportTest, AnErrorStatusIsNoReplyAndKeepsItsStatusForTheCallers) {
  LoopbackServer<> server([](httplib::Server& s) {
    s.Post("/SMS_Excel/LoginCheck.asp", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      // The error page has a body on purpose: it must not reach the caller as if it were the
      // gateway's answer.
      res.set_content("<html>Internal Server Error</html>", "text/html");
    });
    s.Post("/SMS_Excel/Get_DR.asp", [](const httplib::Request&, httplib::Response& res) {
      res.status = 204;
      res.set_content("", "text/plain");
    });
    s.Get("/SMS_Excel/Get_Modes.asp", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("Not here", "text/plain");
    });
  });
  ASSERT_TRUE(server.valid());
  pointAt(server.port());
  const HttpReply failed = client_.post(kPageLoginCheck, "user=a");
  EXPECT_EQ(failed.body, "");
  EXPECT_EQ(failed.failedStatus, 500);
  const HttpReply missing = client_.get(localAddress(server.port(), kPathGetModes));
  EXPECT_EQ(missing.body, "");
  EXPECT_EQ(missing.failedStatus, 404);
  // Any 2xx answer gives its body and no status.
  const HttpReply empty = client_.post(kPageDeliveryReport, "a=1");
  EXPECT_EQ(empty.body, "");
  EXPECT_EQ(empty.failedStatus, 0);
  // No answer at all has no status either.
  pointAt(testing::ClosedLoopbackPort());
  const HttpReply none = client_.post(kPageLoginCheck, "user=a");
  EXPECT_EQ(none.body, "");
  // The same result as for the 204 above: an empty body with status 0 does not tell an empty
  // success from an unreachable server.
  EXPECT_EQ(none.failedStatus, 0);
}

// A server that sends its reply a few bytes a second, for as long as the client listens.
void Trickle(int fd, std::string_view reply, int bytesPerStep, std::chrono::milliseconds step) {
  // One piece goes out per step, so 40 bytes every 100 ms make 400 bytes a second. The head is
  // trickled as well, because the caller passes the whole response.
  for (std::size_t at = 0; at < reply.size(); at += static_cast<std::size_t>(bytesPerStep)) {
    // A timeout of 0 only looks at the state of the connection. POLLERR and POLLHUP are reported
    // without being asked for, so the loop ends once the client has hung up and the server's
    // thread can be joined.
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLERR | POLLHUP)) != 0) return;
    // substr clips the last piece to what is left.
    const std::string_view piece = reply.substr(at, static_cast<std::size_t>(bytesPerStep));
    if (::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL) <= 0) return;
    std::this_thread::sleep_for(step);
  }
}

// Stands outside the fixture because its client needs a shorter low-speed rule than the default
// one.
TEST(TransportLowSpeedTest, ATricklingServerEndsAsNoReplyWhileAMovingReplyArrivesWhole) {
  testing::ScopedProxyEnvironment env;
  GlobalState state;
  state.GatewayHost = "127.0.0.1";
  ui::HeadlessUi ui;
  // The rule as it stands (64 bytes a second), over 2 s instead of 60 s.
  CurlHttpClient client(state, ui, LowSpeedRule{64, 2});
  struct Case {
    const char* name;
    int bytesPerStep;  // every 100 ms
    std::size_t bodyBytes;
    bool arrives;
  };
  // The first case runs at 10 bytes a second, under the limit of 64, and its 1048576 bytes would
  // need about 29 hours. The second runs at 400; its 1200 bytes and the head take just over 3 s,
  // longer than the 2 s window, so it shows that the rule goes by speed and not by total time.
  const std::vector<Case> cases = {
      {"10 bytes a second, for ever", 1, 1 << 20, false},
      {"a slow reply that moves: 400 bytes a second for 3 s", 40, 1200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body(c.bodyBytes, 'x');
    // Each case has its own server. Its destructor waits for Trickle to return, and body, declared
    // before it, stays valid until then.
    RawHttpServer server([&](int fd, const std::string&) {
      Trickle(fd, OkResponse(body), c.bytesPerStep, std::chrono::milliseconds(100));
    });
    // The one client serves both cases and picks up the new port at its next call.
    state.GatewayPort = server.port();
    const auto started = std::chrono::steady_clock::now();
    // Comparing with the whole body makes a partial reply count as not arrived.
    EXPECT_EQ(client.HttpPost(kPageLoginCheck, "user=a") == body, c.arrives);
    // The bound is far above the 2 s of the rule, to leave room for a busy machine.
    if (!c.arrives) {
      // Cut by the rule, not after the whole reply: that would take hours.
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    }
  }
}

TEST_F(TransportTest, NoServerGivesAnEmptyReply) {
  const int port = testing::ClosedLoopbackPort();
  pointAt(port);
  EXPECT_EQ(client_.HttpPost(kPageLoginCheck, "user=a"), "");
  EXPECT_EQ(client_.HttpGet(localAddress(port, kPathGetModes)), "");
  // Text that is no URL must end as an empty reply like any other failure, not as an exception.
  EXPECT_EQ(client_.HttpGet("not an address"), "");
  // Events are pumped even when the requests fail.
  EXPECT_GT(ui_.pumpCount(), 0);
}

TEST_F(TransportTest, CutTransferIsNoReply) {
  const std::string half(50, 'x');
  RawHttpServer server([&](int fd, const std::string&) {
    // Promises 100 bytes and sends 50; the server closes the connection when this returns, so the
    // client sees the transfer end early.
    SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + half);
  });
  pointAt(server.port());
  // Half a reply would read as a whole one ("0" for "000", half a balance), so it counts as none.
  EXPECT_EQ(client_.HttpPost(kPageSendBulk, "a=1"), "");
  EXPECT_EQ(client_.HttpGet(localAddress(server.port(), kPathGetModes)), "");
}

TEST_F(TransportTest, SlowReplyKeepsTheEventsRunning) {
  RawHttpServer server([](int fd, const std::string&) {
    // At one pump per 50 ms, 2 s give about 40 pumps; the check below asks for half of that, which
    // leaves room for a loaded machine.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    SendAll(fd, OkResponse("000"));
  });
  pointAt(server.port());
  EXPECT_EQ(client_.HttpPost(kPageSendBulk, "a=1"), "000");
  // 2 s at one pump per 50 ms at least.
  EXPECT_GE(ui_.pumpCount(), 20);
}

// The hook runs inside the outer HttpPost, on the same client. The outer request must still return
// "slow" although the hook changes the gateway address and finishes a whole request in between.
TEST_F(TransportTest, RequestMadeWhileEventsRunGetsItsOwnReply) {
  // A click handled during a slow request sends one of its own.
  RawHttpServer slow([](int fd, const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SendAll(fd, OkResponse("slow"));
  });
  LoopbackServer<> fast([](httplib::Server& s) {
    s.Post("/SMS_Excel/Get_Balance.asp",
           [](const httplib::Request&, httplib::Response& res) { res.set_content("fast", "text/plain"); });
  });
  ASSERT_TRUE(fast.valid());
  std::string inner;
  bool sent = false;
  ui_.setPumpHook([&] {
    if (sent) return;
    // Set before the inner call, because that call pumps events too and would otherwise enter the
    // hook again and send without end.
    sent = true;
    // state_ stays on the fast server from here on; the request already under way is not moved by
    // it.
    pointAt(fast.port());
    inner = client_.HttpPost(kPageGetBalance, "b=1");
  });
  pointAt(slow.port());
  EXPECT_EQ(client_.HttpPost(kPageSendBulk, "a=1"), "slow");
  EXPECT_EQ(inner, "fast");
}

std::string HeadOf(const std::string& request) {
  // Leaves out the blank line, so splitting the head gives no empty line at the end.
  return request.substr(0, request.find("\r\n\r\n"));
}
std::string BodyOf(const std::string& request) {
  // Skips the four bytes of the blank line. The request must contain one, as those of a client
  // that got its answer do.
  return request.substr(request.find("\r\n\r\n") + 4);
}

// Drops the request line and returns the rest as a set: the order of the headers does not matter,
// but a missing, changed or additional one makes the comparison fail.
std::set<std::string> HeaderLines(const std::string& request) {
  auto lines = Split(HeadOf(request), "\r\n");
  return {lines.begin() + 1, lines.end()};
}

TEST_F(TransportTest, PostSendsTheRequestLineHeadersAndWindows1252Body) {
  RawHttpServer server([](int fd, const std::string&) { SendAll(fd, OkResponse("000")); });
  pointAt(server.port());
  // Over 1 MiB, where libcurl would ask for "100-continue" on its own.
  const std::string pad(1100000, 'p');
  // The body as RequestBody composes it, in the gateway's code page: it goes out as it stands.
  const std::string body = Utf8ToCp1252("user=bob&msg=Caf\u00e9 \u20ac 5&pad=") + pad;
  // An assertion, since the checks below take apart a request that must have arrived.
  ASSERT_EQ(client_.HttpPost(kPageLoginCheck, body), "000");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& request = requests[0];
  EXPECT_EQ(Split(request, "\r\n")[0], "POST /SMS_Excel/LoginCheck.asp HTTP/1.1");
  // The expected bytes are spelled out instead of converted: é takes two bytes in UTF-8 and €
  // three, but one each here, E9 and 80. Content-Length has to count these bytes.
  const std::string bytes = "user=bob&msg=Caf\xE9 \x80 5&pad=" + pad;
  // The set is complete, so an "Expect: 100-continue" line would fail the test.
  EXPECT_EQ(HeaderLines(request), (std::set<std::string>{
                                      "Host: 127.0.0.1:" + std::to_string(server.port()),
                                      "User-Agent: i20x57040",
                                      "Accept: */*",
                                      "Content-Type: application/x-www-form-urlencoded",
                                      "Content-Length: " + std::to_string(bytes.size()),
                                  }));
  EXPECT_EQ(BodyOf(request), bytes);
}

TEST_F(TransportTest, GetAsksPastCachesAndSendsNoBody) {
  RawHttpServer server([](int fd, const std::string&) { SendAll(fd, OkResponse("L-Microsoft Excel")); });
  ASSERT_EQ(client_.HttpGet(localAddress(server.port(), kPathGetModes)), "L-Microsoft Excel");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(Split(requests[0], "\r\n")[0], "GET /SMS_Excel/Get_Modes.asp HTTP/1.1");
  // Compared with the POST, Cache-Control is added and the two Content headers are gone.
  EXPECT_EQ(HeaderLines(requests[0]), (std::set<std::string>{
                                          "Host: 127.0.0.1:" + std::to_string(server.port()),
                                          "User-Agent: i20x57040",
                                          "Accept: */*",
                                          "Cache-Control: no-cache",
                                      }));
  // Without a Content-Length the server stops reading after the head, but it keeps anything that
  // came in the same read, so stray body bytes would show here.
  EXPECT_EQ(BodyOf(requests[0]), "");
}

// One client, two servers: an address remembered from the first call would bring "first" again.
TEST_F(TransportTest, ReadsTheGatewayAddressAtEveryCall) {
  RawHttpServer first([](int fd, const std::string&) { SendAll(fd, OkResponse("first")); });
  RawHttpServer second([](int fd, const std::string&) { SendAll(fd, OkResponse("second")); });
  pointAt(first.port());
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "a=1"), "first");
  pointAt(second.port());
  EXPECT_EQ(client_.HttpPost(kPageGetBalance, "a=1"), "second");
}

TEST_F(TransportTest, UnknownConnectionModeSendsNothing) {
  RawHttpServer server([](int fd, const std::string&) { SendAll(fd, OkResponse("000")); });
  pointAt(server.port());
  // Values between, above and below the modes 0, 1 and 3.
  for (const std::int16_t mode : {2, 4, -1}) {
    state_.ProxyType = mode;
    EXPECT_EQ(client_.HttpPost(kPageGetBalance, "a=1"), "") << "mode " << mode;
  }
  // The empty replies alone could also come from a failed exchange; this shows that no request was
  // sent to the server.
  EXPECT_TRUE(server.requests().empty());
}

// A self-signed certificate is refused: certificate checks stay on.
TEST_F(TransportTest, HttpsRefusesAnUntrustedCertificate) {
  // The process id keeps parallel runs from overwriting each other's key and certificate.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vlrs-transport-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cert = (dir / "cert.pem").string();
  const std::string key = (dir / "key.pem").string();
  // -nodes leaves the key without a passphrase and -subj answers the questions openssl would ask,
  // so the command runs unattended.
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " + key + " -out " +
      cert + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    // Removed here because GTEST_SKIP returns at once and the cleanup at the end is not reached.
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "openssl could not make a test certificate";
  }
  {
    // The inner block destroys the server before its certificate files are deleted. The flag comes
    // first because the handler refers to it.
    bool reached = false;
    LoopbackServer<httplib::SSLServer> server(
        [&](httplib::SSLServer& s) {
          s.Post("/SMS_Excel/LoginCheck.asp", [&](const httplib::Request&, httplib::Response& res) {
            reached = true;
            res.set_content("000", "text/plain");
          });
        },
        cert.c_str(), key.c_str());
    ASSERT_TRUE(server.valid());
    pointAt(server.port());
    state_.GatewayScheme = "https";
    EXPECT_EQ(client_.HttpPost(kPageLoginCheck, "user=a"), "");
    // The refusal has to come in the TLS handshake, before the form data is sent.
    EXPECT_FALSE(reached);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vlrs
