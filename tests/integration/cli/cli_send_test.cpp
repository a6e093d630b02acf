// `vlrs send` against the local gateway: what each recipient got, the form's refusals, the
// questions and the preview.
#include <ctime>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "shell/build_constants.h"

namespace vlrs::testing {
namespace {

// Sends small books through `vlrs send` and compares the printed text and exit code with what
// arrived in the gateway's outbox. The fixture's helpers build the command line in a fixed order:
// global answers, then the subcommand with book and account, then the options of the test. Tests
// that loop over sends which may deliver reset the gateway before each case, because the outbox
// otherwise keeps earlier messages. A second fixture builds on the first and adds a book of orders
// for grouping and filtering. The template's #B# and #C# are filled from those columns of each
// row.
constexpr const char* kTemplate = "Dear #B#, your due is #C#";

// "MM/DD/YYYY hh:mm AM/PM" of now plus `minutes`, on a five-minute step (rounded down).
std::string MomentFromNow(int minutes) {
  std::time_t t = std::time(nullptr) + minutes * 60;
  std::tm local{};
  ::localtime_r(&t, &local);
  // 10:43 becomes 10:40, since 43 % 5 is 3. The result can therefore lie almost five minutes
  // before the moment asked for, and with `minutes` 0 it is never in the future, which the test of
  // a past schedule relies on.
  local.tm_min -= local.tm_min % 5;
  // The longest text, such as "12/18/2099 10:00 AM", has 19 characters and its terminator.
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %I:%M %p", &local);
  return text;
}

class CliSendTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    book_ = writeCsv("customers.csv", {"Mobile,Name,Due", "447700900001,Asha,120.5", "447700900002,Ben,80",
                                       "447700900003,Chen,15"});
  }
  // vlrs send BOOK --user bob --password-file F ARGS...
  ProcessResult send(std::vector<std::string> args, const std::vector<std::string>& globals = {}) {
    // --yes and --no are options of `vlrs` itself and have to stand before the subcommand.
    std::vector<std::string> all = globals;
    all.insert(all.end(),
               {"send", book_.string(), "--user", kUser, "--password-file", passwordFile().string()});
    all.insert(all.end(), args.begin(), args.end());
    return vlrs(all);
  }
  // Selects the three data rows and leaves out the heading in row 1; `more` goes last, so a test
  // states only what it adds.
  static std::vector<std::string> Rows2To4(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--start",         "2", "--end",     "4",
                                     "--mobile-column", "A", "--message", kTemplate};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Number and text stay paired in outbox order, so comparing the result with a list also checks
  // the order of delivery.
  std::vector<std::pair<std::string, std::string>> delivered() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const OutboxEntry& e : outbox()) out.emplace_back(e.at("number"), e.at("text"));
    return out;
  }

  std::filesystem::path book_;
};

using Delivered = std::vector<std::pair<std::string, std::string>>;

TEST_F(CliSendTest, EachRecipientGetsTheTemplateFilledFromItsOwnRow) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* box;
    Delivered delivered;
  };
  // The second case writes the ranges as "4, 2" and the column as "a": Chen's row must go first,
  // and the space and the lower-case letter must be accepted.
  const std::vector<Case> cases = {
      {"start and end rows",
       Rows2To4(),
       "DOZ_Izazureduru: 3 SMS Messages Sent",
       {{"447700900001", "Dear Asha, your due is 120.5"},
        {"447700900002", "Dear Ben, your due is 80"},
        {"447700900003", "Dear Chen, your due is 15"}}},
      {"row ranges in their own order",
       {"--rows", "4, 2", "--mobile-column", "a", "--message", kTemplate},
       "DOZ_Izazureduru: 2 SMS Messages Sent",
       {{"447700900003", "Dear Chen, your due is 15"}, {"447700900001", "Dear Asha, your due is 120.5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    const ProcessResult r = send(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Comparing with a one-element list demands a single such line with exactly this text, not
    // just a line that contains it.
    EXPECT_EQ(LinesWith(r.out, "SMS Messages Sent"), std::vector<std::string>{c.box});
    EXPECT_EQ(delivered(), c.delivered);
  }
}

TEST_F(CliSendTest, SenderAndOptionsReachTheGateway) {
  // --flash and --ignore-duplicates are accepted here because nothing is scheduled or grouped; the
  // refusal cases below combine them with those modes. The three numbers differ, so ignoring
  // duplicates must not drop any.
  const ProcessResult r = send(Rows2To4(
      {"--sender", "BETA", "--flash", "--delivery-report", "--high-priority", "--ignore-duplicates"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto box = outbox();
  ASSERT_EQ(box.size(), 3u);
  for (const OutboxEntry& e : box) {
    EXPECT_EQ(e.at("sender"), "BETA");
    EXPECT_EQ(e.at("tos"), "FLASH");
    EXPECT_EQ(e.at("is_dr"), "1");
    EXPECT_EQ(e.at("priority"), "1");
  }
}

TEST_F(CliSendTest, RefusalsEndWithStatusOneAndTheFormsMessage) {
  // The domain comes from the build constants, so the expected title follows a change made there.
  const std::string web = "www." + DefaultBuildConstants().resellerDomain;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Says which stream carries the line: message boxes of the form mostly appear on standard
    // output, while the complaints starting with "vlrs:" go to standard error.
    bool onStderr;
    std::string line;
  };
  // Several cases sit just past a limit: IW is column 257 where the list ends at IV, column 256,
  // and the title has 31 characters where 30 fit. The preview case counts the 40000 selected rows,
  // although the book has only four. The sender "beta" fails while "BETA" is accepted in the test
  // above, so case matters.
  const std::vector<Case> cases = {
      {"start row zero",
       {"--start", "0", "--end", "3", "--mobile-column", "A", "--message", kTemplate},
       false,
       "DOZ_Izazureduru: Start row should be greater than zero"},
      {"end before start",
       {"--start", "5", "--end", "4", "--mobile-column", "A", "--message", kTemplate},
       false,
       "DOZ_Izazureduru: End row should be greater than Start row"},
      {"start row not a number",
       {"--start", "two", "--end", "4", "--mobile-column", "A", "--message", kTemplate},
       false,
       "DOZ_Izazureduru: Start row should be numeric only"},
      {"sender the account does not own", Rows2To4({"--sender", "beta"}), false,
       "DOZ_Izazureduru: Invalid SenderID!!!"},
      {"blank message",
       {"--start", "2", "--end", "4", "--mobile-column", "A", "--message", "   "},
       false,
       "DOZ_Izazureduru: Please enter message"},
      {"row ranges that do not parse",
       {"--rows", "2,,5", "--mobile-column", "A", "--message", kTemplate},
       true,
       web + ": Invalid format in row range of rows"},
      {"preview of more than 30,000 rows",
       {"--start", "1", "--end", "40000", "--mobile-column", "A", "--message", kTemplate, "--preview"},
       false,
       "DOZ_Izazureduru: Preview Is Not Allowed For More Then 30,000 Rows"},
      {"column beyond the form's list",
       {"--start", "2", "--end", "4", "--mobile-column", "IW", "--message", kTemplate},
       true,
       "vlrs: --mobile-column IW is not in the form's list: the form offers A to IV"},
      {"sheet the workbook lacks", Rows2To4({"--sheet", "Nope"}), true, "has no sheet named Nope"},
      {"flash with a schedule",
       Rows2To4({"--schedule", MomentFromNow(24 * 60), "--title", "Reminders", "--flash"}), true,
       "vlrs: --flash cannot be used here: the form keeps chkFlash disabled"},
      {"schedule beyond the form's years",
       Rows2To4({"--schedule", "12/18/2099 10:00 AM", "--title", "Reminders"}), true,
       "vlrs: --schedule year 2099 is not in the form's list"},
      {"title longer than the form's box",
       Rows2To4({"--schedule", MomentFromNow(24 * 60), "--title", std::string(31, 'T')}), true,
       "vlrs: --title takes at most 30 characters (the form's txt_SchedulerName box)"},
      {"flash with a schedule from columns",
       Rows2To4({"--schedule-from-columns", "--title-column", "B", "--time-column", "C", "--flash"}), true,
       "vlrs: --flash cannot be used here: the form keeps chkFlash disabled"},
      {"ignoring duplicates while grouping", Rows2To4({"--group-by", "B", "--ignore-duplicates"}), true,
       "vlrs: --ignore-duplicates cannot be used here: the form keeps Check_RemoveDuplicates disabled"},
  };
  // No reset is needed between these cases, because a refusal must leave the outbox empty. A send
  // that slipped through would fail its own case and those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = send(c.args);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // Finding the line exactly once on the named stream catches both a missing message and one
    // that is printed twice.
    EXPECT_EQ(LinesWith(c.onStderr ? r.err : r.out, c.line).size(), 1u) << r.out << r.err;
    EXPECT_TRUE(outbox().empty());
  }
}

TEST_F(CliSendTest, AStatusReplyOfTheGatewayIsARefusal) {
  // The gateway replies with the bare status 001, and the program has to turn it into the sentence
  // about the balance.
  ASSERT_EQ(control("POST", "/_sim/faults", "page=SMS_Excel%2FSaveExcelData_V2.asp&kind=status&text=001"),
            "ok\n");
  const ProcessResult r = send(Rows2To4());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(
      LinesWith(r.out, "DOZ_Izazureduru: No Balance. Please buy SMS credits from DOZ_Izazureduru").size(), 1u)
      << r.out;
  // A refusal by the gateway is worded differently from a question answered No, which says that
  // nothing was sent.
  EXPECT_TRUE(Contains(r.err, "vlrs: the gateway refused the send")) << r.err;
}

TEST_F(CliSendTest, TheLongMessageQuestionTakesTheAnswerOfYesOrNo) {
  // Filled in for Asha this is 11 + 160 = 171 characters, and the other two rows are too long as
  // well. The question still names only row 2 and is expected once for the whole send.
  const std::string longText = "Hello #B# " + std::string(160, 'x');
  const std::vector<std::string> args = {"--start",         "2", "--end",     "4",
                                         "--mobile-column", "A", "--message", longText};
  const std::string question =
      "DOZ_Izazureduru: SMS message contains more than 160 characters for the row(2). / Would you like to "
      "send more "
      "than 160 characters.";
  struct Case {
    const char* name;
    std::vector<std::string> globals;
    int exitCode;
    std::size_t delivered;
    const char* errLine;
  };
  // Without a terminal or an answer the question counts as cancelled, so an unattended run sends
  // nothing and says which options would have answered it.
  for (const Case& c :
       {Case{"--no", {"--no"}, 1, 0, "vlrs: nothing was sent"},
        Case{"no answer off a terminal",
             {},
             1,
             0,
             "vlrs: answered Cancel to the question above: there is no terminal to ask on (give "
             "--yes or --no)"},
        Case{"--yes", {"--yes"}, 0, 3, ""}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    const ProcessResult r = send(args, c.globals);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(LinesWith(r.out, question).size(), 1u) << r.out;
    const auto box = outbox();
    EXPECT_EQ(box.size(), c.delivered);
    // Only the --yes case has messages to look at; for the others the size check above has already
    // shown an empty outbox.
    for (const OutboxEntry& e : box) EXPECT_EQ(e.at("is_concat_sms"), "1");
    // An empty errLine marks a case with no particular text to look for on standard error.
    if (*c.errLine != '\0') {
      EXPECT_EQ(LinesWith(r.err, c.errLine).size(), 1u) << r.err;
    }
  }
}

TEST_F(CliSendTest, PreviewPrintsEveryMessageAndSendsOnlyWhenConfirmed) {
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "--yes" : "--no");
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    const ProcessResult r = send(Rows2To4({"--preview"}), {confirm ? "--yes" : "--no"});
    EXPECT_EQ(r.exitCode, confirm ? 0 : 1) << r.err;
    // "Dear Asha, your due is 120.5" has 28 characters once filled in, so the count is taken from
    // the finished message and not from the template.
    EXPECT_EQ(
        LinesWith(r.out, "1/3 447700900001: Dear Asha, your due is 120.5 (28 characters, 1 SMS, 1 long SMS)")
            .size(),
        1u)
        << r.out;
    EXPECT_EQ(LinesWith(r.out, "3/3 447700900003: Dear Chen, your due is 15").size(), 1u) << r.out;
    // Three messages of one SMS each add up to 3.
    EXPECT_EQ(LinesWith(r.out, "Total Number Of SMS Charged = 3").size(), 1u) << r.out;
    // The preview text is the same for both answers; the answer decides only whether anything is
    // sent afterwards.
    EXPECT_EQ(outbox().size(), confirm ? 3u : 0u);
  }
}

TEST_F(CliSendTest, AFixedScheduleIsConfirmedAndRefusedForThePast) {
  // One day ahead stays in the future even after rounding down to a five-minute step.
  const ProcessResult later =
      send(Rows2To4({"--schedule", MomentFromNow(24 * 60), "--title", "Due reminders"}), {"--yes"});
  EXPECT_EQ(later.exitCode, 0) << later.out << later.err;
  // The expected text stops at the opening quote because the date after it changes with every run.
  EXPECT_EQ(LinesWith(later.out, "DOZ_Izazureduru: Are You Sure You Want To Set Scheculer On / '").size(), 1u)
      << later.out;
  EXPECT_EQ(LinesWith(later.out, "DOZ_Izazureduru: 3 SMS Messages Scheduled Successfully").size(), 1u)
      << later.out;
  const auto box = outbox();
  ASSERT_EQ(box.size(), 3u);
  EXPECT_EQ(box[0].at("status"), "scheduled");
  EXPECT_EQ(box[0].at("scheduler_name"), "Due reminders");

  // Clears the three scheduled messages, so that the empty outbox at the end speaks for the second
  // run alone.
  ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
  // --yes answers questions but cannot overrule this refusal: the moment is now, rounded down.
  const ProcessResult past =
      send(Rows2To4({"--schedule", MomentFromNow(0), "--title", "Due reminders"}), {"--yes"});
  EXPECT_EQ(past.exitCode, 1);
  EXPECT_EQ(LinesWith(past.out, "DOZ_Izazureduru: Please Select Date & Time Greater Than '").size(), 1u)
      << past.out;
  EXPECT_TRUE(outbox().empty());
}

TEST_F(CliSendTest, EachRowCanBringItsOwnMomentAndTitle) {
  // The first ten characters are the date as MM/DD/YYYY; each row then adds its own time on the
  // 24-hour clock.
  const std::string tomorrow = MomentFromNow(24 * 60).substr(0, 10);
  const auto book = writeCsv(
      "dynamic.csv", {"Mobile,Name,Title,When", "447700900001,Asha,Morning run," + tomorrow + " 10:00",
                      "447700900002,Ben,Evening run," + tomorrow + " 18:30"});
  // The dates are written month first, so MDY has to be passed: a text like 03/04 could be read
  // either way.
  const ProcessResult r = vlrs({"--yes",
                                "send",
                                book.string(),
                                "--user",
                                kUser,
                                "--password-file",
                                passwordFile().string(),
                                "--start",
                                "2",
                                "--end",
                                "3",
                                "--mobile-column",
                                "A",
                                "--message",
                                "Hi #B#",
                                "--schedule-from-columns",
                                "--title-column",
                                "C",
                                "--time-column",
                                "D",
                                "--date-format",
                                "MDY"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: 2 SMS Messages Scheduled Successfully").size(), 1u) << r.out;
  const auto box = outbox();
  ASSERT_EQ(box.size(), 2u);
  EXPECT_EQ(box[0].at("scheduler_name"), "Morning run");
  EXPECT_EQ(box[1].at("scheduler_name"), "Evening run");
  // From 10:00 to 18:30 is 8 hours 30 minutes, or 510 minutes. Taking the difference cancels the
  // time at which the test runs, which a check of either value alone would depend on.
  EXPECT_EQ(
      std::stoll(box[1].at("scheduled_after_minutes")) - std::stoll(box[0].at("scheduled_after_minutes")),
      8 * 60 + 30);
}

TEST_F(CliSendTest, TheMessageMayComeFromAFileOfUtf8Text) {
  // The file ends with a newline but the delivered text does not, so the line end of the file must
  // not become part of the message.
  WriteAll(dir() / "message.txt", "Dear #B#, your due is #C#\n");
  const ProcessResult fromFile = send({"--start", "2", "--end", "2", "--mobile-column", "A", "--message-file",
                                       (dir() / "message.txt").string()});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  ASSERT_EQ(outbox().size(), 1u);
  EXPECT_EQ(outbox()[0].at("text"), "Dear Asha, your due is 120.5");

  // The literal is split because a hex escape takes in every hex digit that follows: "\xdfe" would
  // be read as one escape. Byte 3, counted from 1, is \xfc, the first byte after "Gr" and one that
  // never occurs in UTF-8.
  WriteAll(dir() / "latin1.txt",
           "Gr\xfc\xdf"
           "e #B#");
  const ProcessResult latin1 = send({"--start", "2", "--end", "2", "--mobile-column", "A", "--message-file",
                                     (dir() / "latin1.txt").string()});
  EXPECT_EQ(latin1.exitCode, 1);
  EXPECT_TRUE(Contains(latin1.err, "latin1.txt is not UTF-8 text (byte 3)")) << latin1.err;
  // Still the single message of the first run; the unreadable file added none.
  EXPECT_EQ(outbox().size(), 1u);
}

// Takes over delivered() and the account setup, and adds orders in which Asha has two rows in a
// row and Ben one, so that grouping and filtering give results different from a plain send.
class CliGroupAndFilterTest : public CliSendTest {
 protected:
  void SetUp() override {
    CliSendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    orders_ = writeCsv("orders.csv", {"Mobile,Client,Item,Amount", "447700900001,Asha,Tea,3",
                                      "447700900001,Asha,Cake,5", "447700900002,Ben,Coffee,4"});
  }
  // Already names column A as the mobile column, unlike send(), so tests pass only rows, message
  // and mode.
  ProcessResult sendOrders(std::vector<std::string> args, const std::vector<std::string>& globals = {}) {
    std::vector<std::string> all = globals;
    all.insert(all.end(), {"send", orders_.string(), "--user", kUser, "--password-file",
                           passwordFile().string(), "--mobile-column", "A"});
    all.insert(all.end(), args.begin(), args.end());
    return vlrs(all);
  }
  std::filesystem::path orders_;
};

TEST_F(CliGroupAndFilterTest, GroupedRowsGoAsOneMessageWithHeaderAndFooter) {
  // Rows 2 and 3 share the value in column B, so three rows become two messages. The header is
  // filled in from the group's data, the message template gives one line per row, and the footer
  // closes the text.
  const ProcessResult r = sendOrders({"--start", "2", "--end", "4", "--message", "#C#: #D#", "--group-by",
                                      "B", "--header", "Dear #B#", "--footer", "Thanks"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: 2 SMS Messages Sent").size(), 1u) << r.out;
  // The parts are joined with \r\n, with none after the footer.
  EXPECT_EQ(delivered(), (Delivered{{"447700900001", "Dear Asha\r\nTea: 3\r\nCake: 5\r\nThanks"},
                                    {"447700900002", "Dear Ben\r\nCoffee: 4\r\nThanks"}}));

  // The form takes no row ranges while grouping.
  const ProcessResult ranges = sendOrders({"--rows", "2-4", "--message", "#C#", "--group-by", "B"});
  EXPECT_EQ(ranges.exitCode, 1);
  EXPECT_TRUE(Contains(ranges.err, "vlrs: --rows cannot be used here: the form keeps optRows disabled"))
      << ranges.err;
}

TEST_F(CliGroupAndFilterTest, AFilterSendsOnlyTheRowsThatMeetItOnceConfirmed) {
  // The pattern keeps the items that begin with C: Cake and Coffee stay and Tea goes. Asha
  // therefore gets one message, for row 3 only.
  const std::vector<std::string> args = {"--start",   "2",           "--end",    "4",
                                         "--message", "Hi #B#, #C#", "--filter", "#C# like 'C%'"};
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "--yes" : "--no");
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    const ProcessResult r = sendOrders(args, {confirm ? "--yes" : "--no"});
    EXPECT_EQ(r.exitCode, confirm ? 0 : 1) << r.err;
    // The count of matching rows is shown before anything goes out, and the question appears with
    // either answer.
    EXPECT_EQ(LinesWith(r.out, "DOZ_Izazureduru: 2 records has been filtered. Do you want to SMS?").size(),
              1u)
        << r.out;
    // Declining must deliver nothing at all, not even to the rows that met the filter.
    const Delivered expected =
        confirm ? Delivered{{"447700900001", "Hi Asha, Cake"}, {"447700900002", "Hi Ben, Coffee"}}
                : Delivered{};
    EXPECT_EQ(delivered(), expected);
  }
}

}  // namespace
}  // namespace vlrs::testing
