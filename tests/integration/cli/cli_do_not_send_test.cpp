// `vlrs do-not-send` keeps the list beside the journal, and `vlrs send` against the local gateway
// leaves the listed rows out and names them on standard error.
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform/workbook_files_disk.h"
#include "host/memory_host.h"

namespace vlrs::testing {
namespace {

// Checks that numbers are matched whatever their prefix, first through the list commands (add,
// remove, import, export) and then through a real send. The helpers wrap the command line: list
// runs one subcommand, numbers reads the stored entries back, and send posts rows of a small
// workbook whose first row is the headings. What was added by one command is seen by the next
// because both run with the same test's folders.
class CliDoNotSendTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A skip or a failed assertion in the base SetUp returns only from that function, so it has to
    // be looked for here before the gateway is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
  }
  ProcessResult list(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"do-not-send"};
    all.insert(all.end(), args.begin(), args.end());
    return vlrs(all);
  }
  // The listed numbers, one per entry, from `list`.
  std::vector<std::string> numbers() {
    const ProcessResult r = list({"list"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < r.out.size()) {
      const std::size_t end = r.out.find('\n', start);
      // Keeps the text before the first tab, so the date and the note are dropped and the number
      // stays as it was stored.
      out.push_back(r.out.substr(start, r.out.find('\t', start) - start));
      start = end + 1;
    }
    return out;
  }
  ProcessResult send(const std::filesystem::path& book, const std::string& last) {
    return vlrs({"send", book.string(), "--user", kUser, "--password-file", passwordFile().string(),
                 "--start", "2", "--end", last, "--mobile-column", "A", "--message", "Hi #B#"});
  }
};

TEST_F(CliDoNotSendTest, AddListRemoveAndExportKeepOneEntryPerNumber) {
  ProcessResult r = list({"add", "+447700900101", "00447700900102", "--note", "replied STOP"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2 added, 0 already there\n");
  r = list({"add", "447700900101", "447700900103"});
  // 447700900101 is already there as +447700900101: a leading + or 00 makes no difference to the
  // match.
  EXPECT_EQ(r.out, "1 added, 1 already there\n");

  r = list({"list"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = LinesWith(r.out, "\t");
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_TRUE(lines[0].starts_with("+447700900101\t20")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("\treplied STOP")) << lines[0];
  EXPECT_TRUE(lines[2].starts_with("447700900103\t")) << lines[2];
  // An entry added without a note still has its last tab, so the line ends with it.
  EXPECT_TRUE(lines[2].ends_with("\t")) << lines[2];

  // One known and one unknown number: the known one is removed although the status is 1. It was
  // added as 00447700900102, so removal ignores the prefix too.
  r = list({"remove", "447700900102", "447700900199"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "1 removed\n");
  EXPECT_TRUE(Contains(r.err, "447700900199 is not on the do-not-send list")) << r.err;

  const std::filesystem::path exported = dir() / "list.txt";
  r = list({"export", exported.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Numbers are exported in the spelling they were added with, and the file can be read and
  // written by its owner only.
  EXPECT_EQ(ReadAll(exported), "+447700900101\n447700900103\n");
  EXPECT_EQ(ModeOf(exported), 0600u);

  r = list({"export", (dir() / "list.xlsx").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(dir() / "list.xlsx"));
}

TEST_F(CliDoNotSendTest, ANumberThatIsNoNumberChangesNothing) {
  // The first case has a good number before the bad word, and even that one must not be stored.
  // The last two give too few arguments.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"add", "447700900101", "STOP"}, {"add", "44 7700"}, {"remove", "abc"}, {"add"}, {}}) {
    const ProcessResult r = list(args);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
  }
  EXPECT_TRUE(numbers().empty());
}

TEST_F(CliDoNotSendTest, ImportReadsLinesOrTheFirstColumnAndCountsWhatWasThere) {
  list({"add", "447700900101"});
  const std::filesystem::path text = dir() / "numbers.txt";
  // Four lines: one with a carriage return, a blank one that is skipped without a message, one
  // already listed under another spelling, and one with dashes. That makes 2 added and 1 already
  // there.
  WriteAll(text, "447700900102\r\n\n+447700900101\n0044-7700-900103\n");
  ProcessResult r = list({"import", text.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "2 added, 1 already there\n");
  EXPECT_EQ(r.err, "");

  const std::filesystem::path csv =
      writeCsv("optouts.csv", {"Mobile,Why", "447700900104,STOP", "447700900102,x"});
  r = list({"import", csv.string()});
  EXPECT_EQ(r.out, "1 added, 1 already there\n");
  EXPECT_TRUE(Contains(r.err, "1 entry was not a mobile number and left out (the first: line 1, \"Mobile\")"))
      << r.err;

  MemoryWorkbook book("optouts.xlsx");
  MemorySheet& sheet = book.sheet(1);
  sheet.setLiteralText({1, 1}, "Mobile");
  // A numeric cell must come out as plain digits, just like a text cell.
  sheet.setValue({2, 1}, CellValue::Number(447700900105));
  sheet.setLiteralText({3, 1}, "+447700900106");
  sheet.setLiteralText({3, 2}, "447700900107");  // not the first column
  const std::filesystem::path xlsx = dir() / "optouts.xlsx";
  DiskWorkbookFiles().save(book, xlsx);
  r = list({"import", xlsx.string()});
  EXPECT_EQ(r.out, "2 added, 0 already there\n") << r.err;

  // Entries keep the order they were added in and the spelling first used. 0044-7700-900103 loses
  // its dashes but keeps the leading 00.
  EXPECT_EQ(numbers(), (std::vector<std::string>{"447700900101", "447700900102", "00447700900103",
                                                 "447700900104", "447700900105", "+447700900106"}));

  r = list({"import", (dir() / "missing.txt").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.err, "missing.txt")) << r.err;
}

TEST_F(CliDoNotSendTest, SendLeavesListedRowsOutAndNamesThemOnStandardError) {
  list({"add", "447700900101", "+447700900102", "00447700900103"});
  // Rows 2 to 4 are listed under other spellings. Eve's number is 447700900101 with a 3 after it,
  // so she is left out if only the beginning is compared.
  const std::filesystem::path book =
      writeCsv("book.csv", {"Mobile,Name", "+447700900101,Asha", "00447700900102,Ben", "447700900103,Chen",
                            "447700900104,Dev", "4477009001013,Eve"});
  ProcessResult r = send(book, "6");
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> got;
  for (const OutboxEntry& e : outbox()) got.push_back(e.at("number") + " " + e.at("text"));
  EXPECT_EQ(got, (std::vector<std::string>{"447700900104 Hi Dev", "4477009001013 Hi Eve"}));
  EXPECT_EQ(LinesWith(r.out, "3 numbers were left out because they are on the do-not-send list.").size(), 1u)
      << r.out;
  EXPECT_EQ(LinesWith(r.err, "left out: on the do-not-send list").size(), 3u) << r.err;
  EXPECT_TRUE(Contains(r.err, "row 2: ")) << r.err;
  EXPECT_TRUE(Contains(r.err, "row 3: ")) << r.err;
  EXPECT_TRUE(Contains(r.err, "row 4: 447700900103 left out")) << r.err;

  // Every selected number listed: nothing is posted.
  ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
  // Ending at row 4 selects just the three listed rows. The reset has emptied the outbox of the
  // first send, so any entry found below comes from this one.
  r = send(book, "4");
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(outbox().empty());
  EXPECT_EQ(LinesWith(r.out, "3 numbers were left out").size(), 1u) << r.out;
  EXPECT_TRUE(Contains(r.err, "nothing was sent")) << r.err;
}

}  // namespace
}  // namespace vlrs::testing
