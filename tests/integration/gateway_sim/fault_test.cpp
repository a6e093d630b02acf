// Fault injection through the control path: each kind, one-shot and persistent, per page and "*".
#include <gtest/gtest.h>

#include <chrono>

#include "raw_http.h"
#include "send_body.h"

namespace vlrs::sim::testing {
namespace {

constexpr std::string_view kLogin = "SMS_Excel/LoginCheck.asp";
constexpr std::string_view kSend = "SMS_Excel/SaveExcelData_V2.asp";

// The well-formed login for alice; with no fault in the way the page answers it with "000", which
// the tests below use to tell that a fault is gone.
std::string Login() {
  return "user=alice&passwd=" + ScrambledField("secret") + DomainField();
}

class Faults : public SimSuite {
 protected:
  // Returns void because ASSERT_EQ needs a void function. A failed assertion leaves this helper
  // but not the calling test, which then goes on without the fault.
  static void fault(std::map<std::string, std::string> params) {
    ASSERT_EQ(control("/_sim/faults", params).status, 200);
  }
  static int port() {
    const auto colon = base().rfind(':');
    return std::stoi(base().substr(colon + 1));
  }
  // Writes the request by hand so that a test can look at a truncated reply byte by byte; the HTTP
  // client used by page() reports such a reply as a failed transfer. Content-Length is taken from
  // the body, so the request itself is complete.
  static std::string rawPost(std::string_view path, const std::string& body) {
    return RawExchange(port(), "POST " + std::string(path) +
                                   " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                   "application/x-www-form-urlencoded\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  }
};

struct ReplyCase {
  const char* name;
  // Holds no page; the loop adds it to a copy, since the cases are const.
  std::map<std::string, std::string> params;
  int status;
  std::string body;
};

TEST_F(Faults, ReplyFaultsAnswerInsteadOfThePageOnce) {
  const std::vector<ReplyCase> cases = {
      {"empty", {{"kind", "empty"}}, 200, ""},
      {"error", {{"kind", "error"}}, 200, "<ERROR>"},
      {"status code", {{"kind", "status"}, {"text", "0110"}}, 200, "0110"},
      {"any text", {{"kind", "status"}, {"text", "000\r\n"}}, 200, "000\r\n"},
  };
  for (const auto& c : cases) {
    auto params = c.params;
    params["page"] = std::string(kLogin);
    fault(params);
    const Reply r = page(kLogin, Login());
    ASSERT_TRUE(r.ok) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.body, c.body) << c.name;
    // The second login must reach the page itself. This also shows that the fault is used up
    // before the next case sets its own.
    EXPECT_EQ(page(kLogin, Login()).body, "000") << c.name << ": one-shot faults answer once";
  }
}

TEST_F(Faults, Http500IsAnHtmlErrorPage) {
  fault({{"page", std::string(kLogin)}, {"kind", "http500"}});
  const Reply r = page(kLogin, Login());
  EXPECT_EQ(r.status, 500);
  EXPECT_NE(r.contentType.find("text/html"), std::string::npos);
  EXPECT_NE(r.body.find("<html>"), std::string::npos);
  EXPECT_NE(r.body.find("500"), std::string::npos);
}

// A reply fault takes the place of the page's work: nothing reaches the outbox and no balance is
// spent, yet the request is still logged, with the kind of fault that answered it.
TEST_F(Faults, AReplyFaultLeavesThePageUndone) {
  fault({{"page", std::string(kSend)}, {"kind", "error"}});
  EXPECT_EQ(page(kSend, SendBody{}.text()).body, "<ERROR>");
  EXPECT_EQ(outbox().size(), 0u);
  EXPECT_EQ(balance("alice"), 1000);
  const Json log = requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["fault"].string, "error");
}

// The cut comes after the page has run, so its effects stay. The header declares the full length
// and half of it, rounded down, is sent: 1 of the 3 bytes of "000", and 84 of the 168 bytes of the
// modes list.
TEST_F(Faults, CutSendsHalfOfTheDeclaredBodyAfterThePageRan) {
  fault({{"page", std::string(kSend)}, {"kind", "cut"}});
  const RawReply raw = SplitRawReply(rawPost("/SMS_Excel/SaveExcelData_V2.asp", SendBody{}.text()));
  EXPECT_NE(raw.head.find("Content-Length: 3"), std::string::npos) << raw.head;
  EXPECT_EQ(raw.body, "0");
  EXPECT_EQ(outbox().size(), 2u) << "the messages went out; only the reply was lost";

  fault({{"page", "SMS_Excel/Get_Modes.asp"}, {"kind", "cut"}});
  const RawReply modes = SplitRawReply(RawExchange(
      port(), "GET /SMS_Excel/Get_Modes.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
  EXPECT_NE(modes.head.find("Content-Length: 168"), std::string::npos) << modes.head;
  EXPECT_EQ(modes.body,
            "<DOZ_Izazureduru>L-Microsoft Excel,C-Compse,M-Messenger,G-Group SMS,E-Email2SMS / Mi");

  // An HTTP client sees a failed transfer.
  fault({{"page", std::string(kLogin)}, {"kind", "cut"}});
  EXPECT_FALSE(page(kLogin, Login()).ok);
}

TEST_F(Faults, DelayWaitsThenAnswersNormally) {
  fault({{"page", std::string(kLogin)}, {"kind", "delay"}, {"delay_ms", "400"}});
  // A steady clock can't be moved by a change of the system time. Just the lower bound is checked,
  // so a slow machine doesn't fail the test.
  const auto start = std::chrono::steady_clock::now();
  const Reply r = page(kLogin, Login());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.body, "000");
  EXPECT_GE(elapsed, std::chrono::milliseconds(400));
}

TEST_F(Faults, EveryKindCanCarryADelay) {
  // The delay goes with a kind that has its own reply, so both must show: the text "003" and at
  // least 300 ms of waiting.
  fault({{"page", std::string(kLogin)}, {"kind", "status"}, {"text", "003"}, {"delay_ms", "300"}});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(page(kLogin, Login()).body, "003");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(Faults, PersistentFaultsStayUntilCleared) {
  fault({{"page", std::string(kLogin)}, {"kind", "error"}, {"persistent", "1"}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(page(kLogin, Login()).body, "<ERROR>");
  const Json faults = Json::Parse(controlGet("/_sim/faults").body);
  // The page was set as "SMS_Excel/LoginCheck.asp" but is listed in lower case, so the listing
  // must be searched by the lower-case name.
  ASSERT_TRUE(faults.has("sms_excel/logincheck.asp"));
  EXPECT_EQ(faults["sms_excel/logincheck.asp"]["kind"].string, "error");
  EXPECT_TRUE(faults["sms_excel/logincheck.asp"]["persistent"].boolean);
  ASSERT_EQ(control("/_sim/faults/clear", {{"page", std::string(kLogin)}}).status, 200);
  EXPECT_EQ(page(kLogin, Login()).body, "000");
}

TEST_F(Faults, StarAppliesToPagesWithoutTheirOwnFault) {
  fault({{"page", "*"}, {"kind", "status"}, {"text", "star"}, {"persistent", "1"}});
  // The odd letter case is deliberate: the fault must still match the login page, and there it
  // must win over "*".
  fault({{"page", "sms_excel/logincheck.ASP"}, {"kind", "status"}, {"text", "own"}, {"persistent", "1"}});
  EXPECT_EQ(page(kLogin, Login()).body, "own");
  EXPECT_EQ(page("SMS_Excel/Get_Balance.asp", Login()).body, "star");
  EXPECT_EQ(Get(base(), "/SMS_Excel/Get_Modes.asp").body, "star");
  EXPECT_EQ(controlGet("/_sim/health").body, "ok\n") << "control paths are never faulted";
  // Clearing without a page removes both faults. The login page shows this best, because either of
  // the two would have changed its answer.
  ASSERT_EQ(control("/_sim/faults/clear").status, 200);
  EXPECT_EQ(page(kLogin, Login()).body, "000");
}

TEST_F(Faults, ResetClearsFaults) {
  fault({{"page", std::string(kLogin)}, {"kind", "error"}, {"persistent", "1"}});
  ASSERT_EQ(control("/_sim/reset").status, 200);
  EXPECT_EQ(page(kLogin, Login()).body, "000");
}

TEST_F(Faults, BadFaultsAreRefused) {
  EXPECT_EQ(control("/_sim/faults", {{"page", std::string(kLogin)}, {"kind", "explode"}}).status, 400);
  EXPECT_EQ(control("/_sim/faults", {{"kind", "error"}}).status, 400);
  EXPECT_EQ(
      control("/_sim/faults", {{"page", std::string(kLogin)}, {"kind", "delay"}, {"delay_ms", "x"}}).status,
      400);
  // A refused fault must leave nothing behind, so the login still gets its normal answer.
  EXPECT_EQ(page(kLogin, Login()).body, "000");
}

}  // namespace
}  // namespace vlrs::sim::testing
