// The /_sim/ inspection paths: exact request bytes, outbox formats, balances, accounts, reset.
#include <gtest/gtest.h>

#include "base/text.h"
#include "send_body.h"

namespace vlrs::sim::testing {
namespace {

class Inspection : public SimSuite {};

// Two lower-case digits per byte. The casts matter because char may be signed: 0xE9 would
// otherwise be negative and index outside the digits, where it should give 14 and 9, "e9".
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

TEST_F(Inspection, GivesTheExactBytesOfEveryRequestBody) {
  SendBody send;
  send.message = "#B#";
  send.cellData =
      CellDataPerEntry({{{"B", "caf\xC3\xA9"}}, {{"B", "x y"}}});  // a literal DEL between the two
  send.numbers = "111\n,222\n";                                    // literal line feeds
  // These bytes are not valid UTF-8 and not percent-encoded, so a log that converted or re-encoded
  // the body would fail the comparisons below.
  const std::string body = send.text() + "&raw=\xE9\x80\x01";
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", body).body, "000");
  // The password field is missing altogether; the page answers "003", and the log's note gives the
  // reason.
  const std::string login = "user=alice" + DomainField();
  ASSERT_EQ(page("SMS_Excel/LoginCheck.asp", login).body, "003");

  EXPECT_EQ(controlGet("/_sim/requests/1/body").body, body);
  EXPECT_EQ(controlGet("/_sim/requests/1/reply").body, "000");
  EXPECT_EQ(controlGet("/_sim/requests/last/body").body, login);
  // Requests are numbered from 1 and two have been made, so 3 doesn't exist.
  EXPECT_EQ(controlGet("/_sim/requests/3/body").status, 404);

  const Json log = requests();
  // Still two, although the inspection paths have been read several times by now: reading them
  // adds nothing to the log.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0]["seq"].integer(), 1);
  EXPECT_EQ(log[0]["method"].string, "POST");
  EXPECT_EQ(log[0]["page"].string, "SMS_Excel/SaveExcelData_V2.asp");
  EXPECT_EQ(log[0]["content_type"].string, "application/x-www-form-urlencoded");
  EXPECT_EQ(log[0]["body_length"].integer(), static_cast<long long>(body.size()));
  EXPECT_EQ(log[0]["body_hex"].string, Hex(body));
  EXPECT_EQ(log[0]["status"].integer(), 200);
  EXPECT_EQ(log[0]["reply_hex"].string, Hex("000"));
  EXPECT_EQ(log[1]["note"].string, "no password field");

  const std::string lines = controlGet("/_sim/requests?format=lines").body;
  const auto rows = Split(lines, "\n");
  ASSERT_EQ(rows.size(), 3u);  // two lines and the empty piece after the last line feed
  // The tabs on both sides prove that the field holds the complete body and nothing more.
  EXPECT_NE(rows[0].find("\tbody_hex=" + Hex(body) + "\t"), std::string::npos);
}

TEST_F(Inspection, OutboxLineFormatEscapesControlCharacters) {
  SendBody send;
  send.numbers = "111";
  // Has a tab, a backslash, a line break and another control character. Written raw, the tab would
  // look like the start of a new field and the line feed like the start of a new message.
  send.message = "a\tb\\c\r\nd\x01";
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", send.text()).body, "000");
  const std::string lines = controlGet("/_sim/outbox?format=lines").body;
  EXPECT_EQ(
      lines,
      "id=1\trequest=1\tuser=alice\tpage=SMS_Excel/SaveExcelData_V2.asp\tnumber=111\tsender=ALPHA\tparts=1"
      "\ttos=N\tis_dr=1\tpriority=0\tis_concat_sms=0\tnotify_me=\tstatus=delivered"
      "\tscheduled_after_minutes=\tscheduler_name=\tdue_in_minutes=\ttext=a\\tb\\\\c\\r\\nd\\x01\n");
  // The JSON form must give back the original text, without the escapes of the line format.
  EXPECT_EQ(outbox()[0]["text"].string, "a\tb\\c\r\nd\x01");
}

TEST_F(Inspection, OutboxCanBeNarrowedToOneUser) {
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", SendBody{}.text()).body, "000");
  SendBody dave;
  dave.user = "dave";
  dave.password = "davepw";
  dave.sender = "DAVE";
  dave.numbers = "333";
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", dave.text()).body, "000");
  const Json only = Json::Parse(controlGet("/_sim/outbox?user=dave").body);
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0]["number"].string, "333");
  // Two messages from alice and one from dave: the filter narrows the answer and leaves the outbox
  // as it was.
  EXPECT_EQ(outbox().size(), 3u);
}

TEST_F(Inspection, BalancesAndAccountsCanBeSetAndResetRestoresThem) {
  // The whole text is compared, so the order of the users counts as well as their balances.
  EXPECT_EQ(controlGet("/_sim/balances?format=lines").body,
            "alice=1000\nbob=0\ncarol=100\ndave=3\n\xC3\xA9mile=50\n");
  ASSERT_EQ(control("/_sim/balance", {{"user", "bob"}, {"balance", "7"}}).status, 200);
  EXPECT_EQ(control("/_sim/balance", {{"user", "nobody"}, {"balance", "7"}}).status, 404);
  EXPECT_EQ(control("/_sim/balance", {{"user", "bob"}, {"balance", "lots"}}).status, 400);
  EXPECT_EQ(balance("bob"), 7);

  ASSERT_EQ(control("/_sim/account", {{"account", "erin:pw:10:0:ERIN"}}).status, 200);
  EXPECT_EQ(page("SMS_Excel/LoginCheck.asp", "user=erin&passwd=" + ScrambledField("pw") + DomainField()).body,
            "000");
  // Giving an existing user replaces that account. The last part now blocks alice, so her correct
  // password gets "0110".
  ASSERT_EQ(control("/_sim/account", {{"account", "alice:secret:5:1"}}).status, 200);
  EXPECT_EQ(
      page("SMS_Excel/LoginCheck.asp", "user=alice&passwd=" + ScrambledField("secret") + DomainField()).body,
      "0110");
  EXPECT_EQ(control("/_sim/account", {{"account", "broken"}}).status, 400);

  ASSERT_EQ(control("/_sim/reset").status, 200);
  EXPECT_EQ(balance("bob"), 0);
  // The added user must be gone from the list, not merely back at zero.
  EXPECT_FALSE(Json::Parse(controlGet("/_sim/balances").body).has("erin"));
  EXPECT_EQ(
      page("SMS_Excel/LoginCheck.asp", "user=alice&passwd=" + ScrambledField("secret") + DomainField()).body,
      "000");
  // The one request is the login made just above, after the reset.
  EXPECT_EQ(requests().size(), 1u) << "reset also forgets the recorded requests";
}

TEST_F(Inspection, UnknownControlPathsAre404AndNotRecorded) {
  EXPECT_EQ(controlGet("/_sim/nothing").status, 404);
  // The path exists for GET, so this checks that a POST to it is treated like an unknown path.
  EXPECT_EQ(control("/_sim/outbox").status, 404) << "outbox is GET only";
  EXPECT_EQ(requests().size(), 0u);
}

}  // namespace
}  // namespace vlrs::sim::testing
