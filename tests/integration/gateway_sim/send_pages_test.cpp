// The immediate bulk sends: template filled per recipient, credits, checks, the large-list page.
#include <gtest/gtest.h>

#include "raw_http.h"
#include "send_body.h"

namespace vlrs::sim::testing {
namespace {

constexpr std::string_view kSend = "SMS_Excel/SaveExcelData_V2.asp";
// Unlike kSend, this page also accepts a plain password and turns |VLRS_LT| and |VLRS_GT| into <
// and >.
constexpr std::string_view kSendLarge = "SMS_Excel_1/SaveBulkSMS.aspx";

class SendPages : public SimSuite {};

// One record for each default number, in the same order: 111 gets north and 500, 222 gets south
// and 75.
const std::vector<Record> kNorthSouth = {{{"B", "north"}, {"C", "500"}}, {{"B", "south"}, {"C", "75"}}};

struct EncodingCase {
  const char* name;
  std::string cellData;
};

TEST_F(SendPages, FillsTheTemplatePerRecipientFromEitherCellDataEncoding) {
  const std::vector<EncodingCase> cases = {{"entries encoded one by one", CellDataPerEntry(kNorthSouth)},
                                           {"whole field encoded", CellDataWhole(kNorthSouth)}};
  for (const auto& c : cases) {
    // Starts each round from a fresh gateway; otherwise the second round would find four messages,
    // and its request number would not be 1 again.
    control("/_sim/reset");
    SendBody send;
    send.message = "Dear #B# your due is #C#";
    send.cellData = c.cellData;
    const Reply r = page(kSend, send.text());
    ASSERT_EQ(r.body, "000") << c.name;
    const Json out = outbox();
    ASSERT_EQ(out.size(), 2u) << c.name;
    EXPECT_EQ(out[0]["number"].string, "111");
    EXPECT_EQ(out[0]["text"].string, "Dear north your due is 500") << c.name;
    EXPECT_EQ(out[1]["number"].string, "222");
    EXPECT_EQ(out[1]["text"].string, "Dear south your due is 75") << c.name;
    EXPECT_EQ(out[0]["sender"].string, "ALPHA");
    EXPECT_EQ(out[0]["page"].string, kSend);
    EXPECT_EQ(out[0]["status"].string, "delivered");
    EXPECT_EQ(out[0]["request"].integer(), 1);
  }
  // The per-entry form really carries literal DEL bytes between records.
  EXPECT_NE(CellDataPerEntry(kNorthSouth).find('\x7F'), std::string::npos);
  // Here the separators are percent-encoded along with the rest, so the two cases really do send
  // different bytes.
  EXPECT_EQ(CellDataWhole(kNorthSouth).find('\x7F'), std::string::npos);
}

TEST_F(SendPages, GroupedSendDeliversTheWholeTextOfEachRecipient) {
  SendBody send;
  send.numbers = "111\n,222\n";  // the grouped send ends every number with a line feed
  send.message = "#A#";
  send.cellData = CellDataWhole({{{"A", "Header\r\nrow 1\r\nrow 2"}}, {{"A", "Header\r\nrow 3"}}});
  send.sender = "BETA";
  send.flags = "&TOS=N";  // no IsConcatSMS, isDR or priority
  ASSERT_EQ(page(kSend, send.text()).body, "000");
  const Json out = outbox();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["number"].string, "111");
  EXPECT_EQ(out[0]["text"].string, "Header\r\nrow 1\r\nrow 2");
  EXPECT_EQ(out[1]["number"].string, "222");
  EXPECT_EQ(out[1]["text"].string, "Header\r\nrow 3");
  // Flags missing from the request are accepted and recorded as empty strings, not as 0.
  EXPECT_EQ(out[0]["is_concat_sms"].string, "");
  EXPECT_EQ(out[0]["is_dr"].string, "");
}

// One template with the single record that fills it. An empty record means that no cell data is
// sent.
struct ExpansionCase {
  const char* name;
  std::string message;
  Record record;
  std::string expected;
};

TEST_F(SendPages, PlaceholderExpansionRules) {
  // A placeholder is one character between two signs, and a sign that opens none stays as text: in
  // "##B#" the first is kept and the second opens #B#. In "#AB# #B#" the signs around the blank
  // also look like a placeholder, named by a space. That name is unknown, so it stays, and its
  // closing sign must still be free to open #B#. The accented name is two bytes in UTF-8 but
  // counts as one character, and it is found although it comes second in its record.
  const std::vector<ExpansionCase> cases = {
      {"no placeholder", "Plain text", {}, "Plain text"},
      {"repeated placeholder", "#B# and #B#", {{"B", "x"}, {"B", "x"}}, "x and x"},
      {"lower-case name replaced as written", "Hi #b#", {{"b", "ann"}}, "Hi ann"},
      {"a value is not expanded again", "#B#-#C#", {{"B", "#C#"}, {"C", "c"}}, "#C#-c"},
      {"unknown name stays", "#Z# #B#", {{"B", "b"}}, "#Z# b"},
      {"two-letter name is no placeholder", "#AB# #B#", {{"B", "b"}}, "#AB# b"},
      {"adjacent signs", "##B#", {{"B", "b"}}, "#b"},
      {"empty value", "Dear #B#!", {{"B", ""}}, "Dear !"},
      {"Windows-1252 value", "Caf\xC3\xA9 #B#", {{"B", "\xE2\x82\xAC 5"}}, "Caf\xC3\xA9 \xE2\x82\xAC 5"},
      {"Windows-1252 name", "#\xC3\xA9# #e#", {{"e", "plain"}, {"\xC3\xA9", "accent"}}, "accent plain"},
  };
  for (const auto& c : cases) {
    control("/_sim/reset");
    SendBody send;
    send.numbers = "111";
    send.message = c.message;
    send.cellData = c.record.empty() ? "" : CellDataPerEntry({c.record});
    ASSERT_EQ(page(kSend, send.text()).body, "000") << c.name;
    EXPECT_EQ(outbox()[0]["text"].string, c.expected) << c.name;
  }
}

TEST_F(SendPages, LargeListPageTakesThePlainPasswordAndUndoesTheEscapes) {
  SendBody send;
  send.numbers.clear();
  std::vector<Record> records;
  for (int i = 0; i < 1002; ++i) {
    // The numbers run from 9800000000 to 9800001001. They do not fit in 32 bits, hence the LL.
    send.numbers += (i ? "," : "") + std::to_string(9800000000LL + i);
    records.push_back({{"B", "n" + std::to_string(i)}});
  }
  send.message = "|VLRS_LT|b|VLRS_GT|#B#|VLRS_LT|/b|VLRS_GT| 1 |VLRS_LT| 2";
  send.cellData = CellDataPerEntry(records);
  send.plainPassword = true;
  // The starting balance of 1000 would not cover 1002 messages of one part each.
  ASSERT_EQ(control("/_sim/balance", {{"user", "alice"}, {"balance", "5000"}}).status, 200);
  const Reply r = page(kSendLarge, send.text());
  ASSERT_EQ(r.body, "000") << r.ok << " " << r.status << " " << send.text().size();
  const Json out = outbox();
  ASSERT_EQ(out.size(), 1002u);
  EXPECT_EQ(out[0]["text"].string, "<b>n0</b> 1 < 2");
  EXPECT_EQ(out[1001]["number"].string, "9800001001");
  EXPECT_EQ(out[1001]["text"].string, "<b>n1001</b> 1 < 2");
  EXPECT_EQ(balance("alice"), 5000 - 1002);
}

TEST_F(SendPages, TakesABodyAnnouncedWithExpectContinue) {
  // curl announces large bodies this way; the gateway must say "100 Continue" and read on.
  SendBody send;
  send.message = std::string(3000, 'x');
  const std::string body = send.text();
  // The port is whatever follows the last colon of base(). The body goes out directly behind the
  // headers, without waiting for the interim response. Connection: close asks the gateway to hang
  // up after replying, which ends the read in RawExchange without its timeout.
  const std::string raw = RawExchange(
      std::stoi(base().substr(base().rfind(':') + 1)),
      "POST /SMS_Excel_1/SaveBulkSMS.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/x-www-form-urlencoded\r\nExpect: 100-continue\r\nConnection: close\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(raw.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << raw.substr(0, 200);
  // The interim response ends in a blank line of its own, so the split has to start at the final
  // status line; otherwise the "body" would be the whole second response.
  EXPECT_EQ(SplitRawReply(raw.substr(raw.find("HTTP/1.1 200"))).body, "000");
  EXPECT_EQ(outbox().size(), 2u);
}

TEST_F(SendPages, LargeListPageAlsoTakesTheScrambledPassword) {
  SendBody send;
  send.message = "|VLRS_LT|x|VLRS_GT|";
  ASSERT_EQ(page(kSendLarge, send.text()).body, "000");
  EXPECT_EQ(outbox()[0]["text"].string, "<x>");
  // Accepting a plain password does not skip the check: a wrong one still gives 003.
  send.plainPassword = true;
  send.password = "wrong";
  EXPECT_EQ(page(kSendLarge, send.text()).body, "003");
}

TEST_F(SendPages, SmallListPageKeepsEscapesAndRefusesThePlainPassword) {
  SendBody send;
  send.message = "|VLRS_LT|x|VLRS_GT|";
  ASSERT_EQ(page(kSend, send.text()).body, "000");
  EXPECT_EQ(outbox()[0]["text"].string, "|VLRS_LT|x|VLRS_GT|");
  send.plainPassword = true;
  // The password is the right one, but written plainly it gets the wrong-password code on this
  // page.
  EXPECT_EQ(page(kSend, send.text()).body, "003");
}

struct PartsCase {
  std::size_t chars;
  int parts;
};

TEST_F(SendPages, ChargesOneCreditPerSmsPart) {
  // The lengths sit on both sides of each step. One part holds 160 characters, but a longer text
  // is cut into parts of 153: 306 = 2 × 153 fits in two, 307 needs three, 459 = 3 × 153 fits in
  // three and 460 needs four.
  const std::vector<PartsCase> cases = {{1, 1}, {160, 1}, {161, 2}, {306, 2}, {307, 3}, {459, 3}, {460, 4}};
  long long expected = 1000;
  for (const auto& c : cases) {
    SendBody send;
    send.numbers = "111,222";
    send.message = std::string(c.chars, 'x');
    ASSERT_EQ(page(kSend, send.text()).body, "000") << c.chars;
    // The balance runs on from case to case with no reset, and each case has two recipients. The
    // parts add up to 16, so 32 credits are gone at the end.
    expected -= 2 * c.parts;
    EXPECT_EQ(balance("alice"), expected) << c.chars;
  }
  const Json out = outbox();
  EXPECT_EQ(out[0]["parts"].integer(), 1);
  EXPECT_EQ(out[out.size() - 1]["parts"].integer(), 4);
}

TEST_F(SendPages, PartsCountCharactersNotBytes) {
  SendBody send;
  send.numbers = "111";
  send.message = std::string();
  for (int i = 0; i < 160; ++i) send.message += "\xC3\xA9";  // 160 × é: 320 bytes of UTF-8, 160 on the wire
  ASSERT_EQ(page(kSend, send.text()).body, "000");
  // Counted in bytes, the 320 would need three parts.
  EXPECT_EQ(outbox()[0]["parts"].integer(), 1);
}

TEST_F(SendPages, NotEnoughCreditSendsNothing) {
  SendBody send;
  send.user = "dave";
  send.password = "davepw";
  send.sender = "DAVE";
  send.numbers = "111,222";
  send.message = std::string(161, 'x');  // 2 recipients × 2 parts = 4 > 3
  EXPECT_EQ(page(kSend, send.text()).body, "001");
  EXPECT_EQ(outbox().size(), 0u);
  EXPECT_EQ(balance("dave"), 3);
  send.message = "short";
  EXPECT_EQ(page(kSend, send.text()).body, "000");
  // Two short messages take 2 of the 3 credits, so the same long text is refused again below, now
  // with 4 needed and 1 left.
  EXPECT_EQ(balance("dave"), 1);

  // Refusals after accepted messages leave those as they were, and the next ids follow on from them.
  send.message = std::string(161, 'x');
  EXPECT_EQ(page(kSend, send.text()).body, "001");
  send.numbers = "444,,555";
  send.message = "x";
  EXPECT_EQ(page(kSend, send.text()).body, "<ERROR>");
  send.numbers = "333";
  EXPECT_EQ(page(kSend, send.text()).body, "000");
  const Json out = outbox();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1]["number"].string, "222");
  EXPECT_EQ(out[1]["text"].string, "short");
  // Neither the credit refusals nor the malformed list used up an id: the two accepted messages
  // had 1 and 2, and the next one gets 3.
  EXPECT_EQ(out[2]["id"].integer(), 3);
  EXPECT_EQ(out[2]["number"].string, "333");
  EXPECT_EQ(balance("dave"), 0);

  SendBody bob;
  bob.user = "bob";
  bob.password = "bobpw";
  bob.sender = "VuzaDOZ";
  EXPECT_EQ(page(kSend, bob.text()).body, "001");
}

TEST_F(SendPages, AccountStatusCodes) {
  struct Case {
    const char* name;
    SendBody body;
    const char* reply;
  };
  // The empty braces keep the SendBody defaults, a valid request from alice, and the lines below
  // change just what each case is about.
  std::vector<Case> cases(5);
  cases[0] = {"unknown user", {}, "002"};
  cases[0].body.user = "zed";
  cases[1] = {"wrong password", {}, "003"};
  cases[1].body.password = "nope";
  cases[2] = {"blocked", {}, "0110"};
  cases[2].body.user = "carol";
  cases[2].body.password = "carolpw";
  // User and password are right here, but under another domain the account counts as unknown.
  cases[3] = {"other reseller", {}, "002"};
  cases[3].body.domain = "other.example.org";
  cases[4] = {"no credit", {}, "001"};
  cases[4].body.user = "bob";
  cases[4].body.password = "bobpw";
  for (auto& c : cases) {
    // A sender that the accounts share keeps the sender check from deciding the reply.
    c.body.sender = "VuzaDOZ";
    EXPECT_EQ(page(kSend, c.body.text()).body, c.reply) << c.name;
  }
  EXPECT_EQ(outbox().size(), 0u);
}

TEST_F(SendPages, SenderMustBeTheAccountsOrTheDefault) {
  SendBody send;
  for (const char* ok : {"ALPHA", "BETA", "VuzaDOZ"}) {
    send.sender = ok;
    EXPECT_EQ(page(kSend, send.text()).body, "000") << ok;
  }
  // The comparison is exact: another letter case, a mere prefix, an empty name and another
  // account's sender are refused.
  for (const char* bad : {"alpha", "ALP", "", "DAVE"}) {
    send.sender = bad;
    EXPECT_EQ(page(kSend, send.text()).body, "Invalid SenderID!!!") << bad;
  }
  // Three accepted sends of two recipients each; the refused ones add nothing.
  EXPECT_EQ(outbox().size(), 6u);
}

TEST_F(SendPages, MalformedRequestsAreRefusedWhole) {
  struct Case {
    const char* name;
    SendBody body;
  };
  // Each body differs from a valid one in a single respect. The trailing DEL adds a third, empty
  // record for two numbers. "B%7FC" does hold two records for two numbers, so the refusal there
  // rests on the missing SOH between name and value.
  std::vector<Case> cases(7);
  cases[0].name = "fewer records than numbers";
  cases[0].body.message = "#B#";
  cases[0].body.cellData = CellDataPerEntry({{{"B", "x"}}});
  cases[1].name = "trailing DEL left in the cell data";
  cases[1].body.message = "#B#";
  cases[1].body.cellData = CellDataPerEntry(kNorthSouth) + "\x7F";
  cases[2].name = "entry without SOH";
  cases[2].body.message = "#B#";
  cases[2].body.cellData = "B%7FC";
  cases[3].name = "empty number in the list";
  cases[3].body.numbers = "111,,222";
  cases[4].name = "unknown TOS";
  cases[4].body.flags = "&IsConcatSMS=0&TOS=X&isDR=1&priority=0";
  cases[5].name = "flag not 0 or 1";
  cases[5].body.flags = "&IsConcatSMS=0&TOS=N&isDR=yes&priority=0";
  cases[6].name = "no message";
  cases[6].body.message = "";
  for (const auto& c : cases) {
    const Reply r = page(kSend, c.body.text());
    EXPECT_EQ(r.body, "<ERROR>") << c.name;
  }
  EXPECT_EQ(outbox().size(), 0u);
  EXPECT_EQ(balance("alice"), 1000);
  // Refused requests are logged too, one entry per case in order, so the first note belongs to the
  // case with too few records.
  const Json log = requests();
  ASSERT_EQ(log.size(), cases.size());
  EXPECT_NE(log[0]["note"].string.find("records"), std::string::npos) << log[0]["note"].string;
}

TEST_F(SendPages, RecordsTheFlagsOfEachRecipient) {
  SendBody send;
  send.flags = "&IsConcatSMS=1&TOS=FLASH&isDR=0&priority=1";
  ASSERT_EQ(page(kSend, send.text()).body, "000");
  // Looks at the second recipient, to show that the flags are not recorded for the first one
  // alone.
  const Json m = outbox()[1];
  EXPECT_EQ(m["tos"].string, "FLASH");
  EXPECT_EQ(m["is_dr"].string, "0");
  EXPECT_EQ(m["priority"].string, "1");
  EXPECT_EQ(m["is_concat_sms"].string, "1");
  EXPECT_EQ(m["user"].string, "alice");
  // An immediate send has null here, which keeps it apart from a count of 0.
  EXPECT_TRUE(m["scheduled_after_minutes"].isNull());
}

TEST_F(SendPages, NumbersKeepTheirTextAndOnlyLoseSurroundingBlanks) {
  SendBody send;
  // The first entry decodes to 4479 with a blank on either side, and both go. The second keeps its
  // leading zeros and its hyphen, so numbers are handled as text.
  send.numbers = "+4479 ,0049-1";  // "+" is a form-encoded space
  ASSERT_EQ(page(kSend, send.text()).body, "000");
  const Json out = outbox();
  EXPECT_EQ(out[0]["number"].string, "4479");
  EXPECT_EQ(out[1]["number"].string, "0049-1");
}

}  // namespace
}  // namespace vlrs::sim::testing
