// The library's pieces and the GatewaySim C++ API, in-process.
#include <gtest/gtest.h>
#include <httplib.h>

#include <stdexcept>

#include "account_option.h"
#include "cell_data.h"
#include "command_line.h"
#include "form_fields.h"
#include "gateway_sim.h"
#include "send_body.h"

namespace vlrs::sim {
namespace {

using testing::Reply;
using testing::SendBody;

TEST(CellData, ReadsRecordsEntriesNamesAndValues) {
  // The literals are split because a hex escape takes in all the hex digits that follow it:
  // "\x02C" in one piece would be the single character 0x2C. Byte 0x01 ends a name, 0x02 separates
  // entries and 0x7F separates records.
  const auto records = ParseCellData(
      "B\x01north\x02"
      "C\x01"
      "500\x7F"
      "B\x01south\x02"
      "C\x01"
      "75");
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0], (CellRecord{{"B", "north"}, {"C", "500"}}));
  EXPECT_EQ((*records)[1], (CellRecord{{"B", "south"}, {"C", "75"}}));
  // Empty text is valid and holds no records, which differs from the empty optional that malformed
  // text gives.
  EXPECT_EQ(ParseCellData("")->size(), 0u);
  EXPECT_EQ((*ParseCellData("B\x01"))[0], (CellRecord{{"B", ""}}));
  EXPECT_EQ((*ParseCellData("B\x01x\x01y"))[0], (CellRecord{{"B", "x\x01y"}}))
      << "the first SOH ends the name";
  // Each entry needs its SOH, so a bare name is malformed, and so is a separator with nothing
  // after it.
  EXPECT_FALSE(ParseCellData("B"));
  EXPECT_FALSE(ParseCellData("B\x01x\x7F")) << "an empty last record";
  EXPECT_FALSE(ParseCellData("B\x01x\x02"));
}

// Here the separators arrive percent-encoded. Text is decoded once: "%2501" becomes the characters
// "%01" and doesn't count as a separator, so that entry has no end to its name and the whole text
// is refused.
TEST(CellData, FindsSeparatorsAsTheDecodedFieldShowsThem) {
  struct Case {
    const char* encoded;
    std::optional<std::vector<CellRecord>> records;
  };
  using Records = std::vector<CellRecord>;
  const std::vector<Case> cases = {
      {"B%01north%02C%01500%7FB%01south", Records{{{"B", "north"}, {"C", "500"}}, {{"B", "south"}}}},
      {"B%01x%7fC%01y", Records{{{"B", "x"}}, {{"C", "y"}}}},  // hex in either case
      {"B%01x\x7F"
       "C%01y",
       Records{{{"B", "x"}}, {{"C", "y"}}}},  // a literal DEL between records
      {"%42%01a+b%2B%25%01",
       Records{{{"B", "a b+%\x01"}}}},  // a separator's bytes once decoded stay in the value
      {"B%01100%%7FC%01%7", Records{{{"B", "100%"}}, {{"C", "%7"}}}},  // "%" without two hex digits
      {"B%01%E9%80", Records{{{"B", "\xE9\x80"}}}},                    // Windows-1252 bytes
      {"B%2501x", std::nullopt},                                       // "%25" is "%": no SOH
      {"B%01x%02", std::nullopt},
      {"B%01x%7F", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(ParseCellData(c.encoded), c.records);
    // The counter must agree with the parser on every case, including having no count for
    // malformed text.
    EXPECT_EQ(CountCellRecords(c.encoded), c.records ? std::optional(c.records->size()) : std::nullopt);
  }
}

TEST(CellData, FillsEachRecordByItsOwnNames) {
  // One filler for records whose names differ: the placeholders filled follow each record's names,
  // also when the same name is spelt another way.
  const std::string_view templateText = "#A#-#B#-#\xC3\xA9#";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A%01one%02B%01two", "one-two-#\xC3\xA9#"},
      {"A%01three%02B%01four", "three-four-#\xC3\xA9#"},
      {"B%01five", "#A#-five-#\xC3\xA9#"},
      {"%41%01six", "six-#B#-#\xC3\xA9#"},
      {"%E9%01%80+7%02A%01%23B%23", "#B#-#B#-\xE2\x82\xAC 7"},  // a value like a placeholder stays
      {"", "#A#-#B#-#\xC3\xA9#"},
  };
  // The filler is shared by all cases, so anything it wrongly kept from an earlier record's names
  // would show up in a later result.
  TemplateFiller filler(templateText);
  std::vector<CellEntryView> entries;
  for (const auto& [encoded, filled] : cases) {
    SCOPED_TRACE(encoded);
    // Reading starts anew for each text, and the entries of the previous record are dropped. For
    // the empty text no record is read, so the filler gets no entries and all placeholders stay.
    std::size_t at = 0;
    entries.clear();
    if (!encoded.empty()) {
      ASSERT_TRUE(ReadCellRecord(encoded, at, entries));
    }
    // The text already in the string shows that append() adds to it and doesn't replace it.
    std::string out = "before:";
    filler.append(out, entries);
    EXPECT_EQ(out, "before:" + filled);
  }
}

// Up to 160 characters fit one part, and an empty message still counts as one. Longer texts are
// divided into parts of 153: 306 is 2 x 153 and gives 2, 307 gives 3, and 1531 is one more than 10
// x 153 and gives 11.
TEST(CellData, SmsParts) {
  struct Case {
    std::size_t chars;
    int parts;
  };
  for (const auto& c :
       std::vector<Case>{{0, 1}, {160, 1}, {161, 2}, {306, 2}, {307, 3}, {1530, 10}, {1531, 11}}) {
    EXPECT_EQ(SmsParts(c.chars), c.parts) << c.chars;
  }
}

TEST(FormFieldsTest, DecodesLikeAnAspPage) {
  // Covers a repeated name, a name without "=", an empty value and broken percent escapes, which
  // stay as they are written.
  const auto form = FormFields::Parse("a=1+2%2B3&B=%7F&empty=&flag&a=second&x=%zz%4");
  EXPECT_EQ(form.get("a"), "1 2+3");
  EXPECT_EQ(form.get("A"), "1 2+3") << "names ignore letter case; the first wins";
  EXPECT_EQ(form.get("b"), "\x7F");
  EXPECT_EQ(form.get("empty"), "");
  EXPECT_EQ(form.get("flag"), "");
  EXPECT_EQ(form.get("x"), "%zz%4");
  // A missing field has no value at all, unlike "empty" and "flag", which are present with an
  // empty one.
  EXPECT_FALSE(form.get("missing"));
  // A body counts as a form by its content type alone; letter case and a trailing charset
  // parameter make no difference.
  EXPECT_FALSE(FormFields::FromBody("text/plain", "a=1").has("a"));
  EXPECT_TRUE(FormFields::FromBody("Application/X-WWW-Form-Urlencoded; charset=x", "a=1").has("a"));
}

// The parts are user, password, balance, blocked flag and sender IDs, separated by colons. From
// the third on they may be left out, which gives a balance of 1000, not blocked and no senders.
// Spaces in a password are kept, and empty names in the sender list are skipped.
TEST(AccountSpecTest, ReadsEveryPart) {
  EXPECT_EQ(ParseAccountSpec("u:p"), (SimAccount{"u", "p", 1000, false, {}}));
  EXPECT_EQ(ParseAccountSpec("u:p:5"), (SimAccount{"u", "p", 5, false, {}}));
  EXPECT_EQ(ParseAccountSpec("u::0:yes:A,,B"), (SimAccount{"u", "", 0, true, {"A", "B"}}));
  EXPECT_EQ(ParseAccountSpec("u: p :7:0"), (SimAccount{"u", " p ", 7, false, {}}));
  // An empty user is refused although an empty password is allowed. The balance must be a whole
  // number of zero or more, and a sixth part is an error.
  for (const char* bad : {"", "u", ":p", "u:p:x", "u:p:1.5", "u:p:-1", "u:p:1:2", "u:p:1:0:A:extra"}) {
    EXPECT_THROW(ParseAccountSpec(bad), std::invalid_argument) << bad;
  }
}

TEST(CommandLineTest, ParsesTheOptions) {
  // An option's value may follow as the next argument or after "=", and repeated accounts add up
  // in the order given.
  const auto line = ParseCommandLine({"--listen", "127.0.0.1:8080", "--account=a:b", "--account", "c:d:1:1:X",
                                      "--reseller-domain", "r.example", "--verbose"});
  EXPECT_EQ(line.host, "127.0.0.1");
  EXPECT_EQ(line.port, 8080);
  ASSERT_EQ(line.options.accounts.size(), 2u);
  EXPECT_EQ(line.options.accounts[1].senderIds, std::vector<std::string>{"X"});
  EXPECT_EQ(line.options.resellerDomain, "r.example");
  EXPECT_TRUE(line.verbose);
  const auto defaults = ParseCommandLine({});
  EXPECT_EQ(defaults.port, 0);
  EXPECT_EQ(defaults.options.resellerDomain, "reseller.example.net");
  EXPECT_THROW(ParseCommandLine({"--reseller-domain", ""}), std::invalid_argument);
}

TEST(Loopback, OnlyLoopbackPeersCount) {
  for (const char* yes : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"})
    EXPECT_TRUE(IsLoopbackAddress(yes));
  // "1127.0.0.1" contains a loopback address as its tail, so a search within the text would
  // wrongly accept it.
  for (const char* no : {"10.0.0.1", "::ffff:10.0.0.1", "128.0.0.1", "", "fe80::1", "1127.0.0.1"}) {
    EXPECT_FALSE(IsLoopbackAddress(no)) << no;
  }
}

// The clock starts at a fixed time, so a test can move it with advanceClock() and need not wait.
SimOptions Options() {
  SimOptions options;
  options.accounts.push_back({"alice", "secret", 100, false, {"ALPHA"}});
  options.frozenClock = LocalDateTime{2026, 12, 18, 9, 0, 30};
  return options;
}

TEST(GatewaySimApi, RefusesEveryAddressButLoopback) {
  GatewaySim sim(Options());
  for (const char* host : {"0.0.0.0", "localhost", "::1", "192.168.1.1", ""}) {
    EXPECT_THROW(sim.start(host, 0), std::invalid_argument) << host;
  }
  // Two accounts with the same user are refused at construction, even though their passwords
  // differ.
  SimOptions twice;
  twice.accounts = {ParseAccountSpec("a:b"), ParseAccountSpec("a:c")};
  EXPECT_THROW(GatewaySim{twice}, std::invalid_argument);
}

class GatewaySimApiTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one gets its own running simulator with
  // full balances. A fatal failure here keeps the test body from running.
  void SetUp() override {
    const int port = sim_.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(sim_.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
  }
  Reply post(std::string_view path, std::string_view body) {
    return testing::Post(sim_.baseUrl(), path, body);
  }
  GatewaySim sim_{Options()};
};

TEST_F(GatewaySimApiTest, FaultsSetThroughTheApi) {
  const std::string login = "user=alice&passwd=" + testing::ScrambledField("secret") + testing::DomainField();
  // The fault's members are its kind, the reply text, the delay in milliseconds and whether it
  // persists.
  sim_.setFault("SMS_Excel/LoginCheck.asp", {FaultKind::Status, "001", 0, false});
  EXPECT_EQ(post("/SMS_Excel/LoginCheck.asp", login).body, "001");
  EXPECT_EQ(post("/SMS_Excel/LoginCheck.asp", login).body, "000");
  sim_.setFault("*", {FaultKind::Empty, "", 0, true});
  EXPECT_EQ(post("/SMS_Excel/LoginCheck.asp", login).body, "");
  EXPECT_EQ(post("/SMS_Excel/LoginCheck.asp", login).body, "");
  // A persistent fault is still in the table after answering twice.
  EXPECT_EQ(sim_.pages().faults().count("*"), 1u);
  sim_.clearFaults();
  EXPECT_EQ(post("/SMS_Excel/LoginCheck.asp", login).body, "000");
  sim_.setFault("SMS_Excel/LoginCheck.asp", {FaultKind::Cut, "", 0, false});
  EXPECT_FALSE(post("/SMS_Excel/LoginCheck.asp", login).ok);
  EXPECT_EQ(sim_.requests().back().reply, "000") << "the full reply is recorded";
  EXPECT_EQ(sim_.requests().back().fault, "cut");
}

TEST_F(GatewaySimApiTest, OutboxRequestsBalancesAndClock) {
  SendBody send;
  send.schedule = "&schedulerName=Later&ScheduledAfterMinutes=15";
  const std::string body = send.text();
  ASSERT_EQ(post("/SMS_Excel/SaveSchedulerData_Excel.asp", body).body, "000");
  EXPECT_EQ(sim_.requests().at(0).body, body);
  auto out = sim_.outbox();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].status, MessageStatus::Scheduled);
  EXPECT_EQ(out[0].dueInMinutes, 15);
  // The two messages are paid for when they are accepted, not when they are delivered: 100 - 2 =
  // 98 while both are still scheduled.
  EXPECT_EQ(sim_.balances().at("alice"), 98);
  sim_.advanceClock(std::chrono::minutes(15));
  // The outbox has to be fetched again, because the earlier result is a copy taken before the
  // clock moved. After exactly 15 minutes the messages are already due.
  out = sim_.outbox();
  EXPECT_EQ(out[1].status, MessageStatus::Delivered);
  EXPECT_FALSE(out[1].dueInMinutes);
  sim_.reset();
  EXPECT_TRUE(sim_.outbox().empty());
  EXPECT_EQ(sim_.balances().at("alice"), 100);
}

TEST_F(GatewaySimApiTest, ServesManyClientsAtOnce) {
  SendBody send;
  // One number makes one message per request, so the 80 requests below stay within the balance of
  // 100.
  send.numbers = "1";
  const std::string body = send.text();
  std::vector<std::thread> clients;
  // Atomic because all the client threads add to it.
  std::atomic<int> ok{0};
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back([&] {
      for (int k = 0; k < 10; ++k) {
        if (testing::Post(sim_.baseUrl(), "/SMS_Excel/SaveExcelData_V2.asp", body).body == "000") ++ok;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(ok, 80);
  const auto out = sim_.outbox();
  ASSERT_EQ(out.size(), 80u);
  // The ids must run from 1 to 80 in outbox order; a lost or doubled message under concurrent
  // requests would break the run.
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].id, static_cast<std::int64_t>(i) + 1);
  EXPECT_EQ(sim_.balances().at("alice"), 20);
  EXPECT_EQ(sim_.requests().size(), 80u);
}

TEST_F(GatewaySimApiTest, StopEndsAPendingDelayAtOnce) {
  // The delay of 60 seconds keeps the request open. The loop below waits for it to appear in the
  // log, so that stop() meets a request already in progress and not one still to arrive.
  sim_.setFault("*", {FaultKind::Delay, "", 60000, false});
  std::thread client([&] { testing::Get(sim_.baseUrl(), "/SMS_Excel/Get_Modes.asp"); });
  while (sim_.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  sim_.stop();
  client.join();
  EXPECT_FALSE(sim_.running());
}

}  // namespace
}  // namespace vlrs::sim
