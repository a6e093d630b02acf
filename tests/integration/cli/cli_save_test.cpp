// What `vlrs report` and `fill` write: never over a .csv they add a sheet to, never over an existing
// file without the question (and a backup), a report cut to the sheet's rows said and ended with 1,
// and a workbook that cannot be saved refused before the gateway is asked.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "gateway/url_encode.h"
#include "host/memory_host.h"
#include "platform/workbook_files_disk.h"

namespace vlrs::testing {
namespace {

// Runs `vlrs report` with varied answers and output names, then checks the files on disk byte by
// byte or by loading the saved workbook. The fixture writes a small .csv and remembers its bytes,
// so that a test can prove the source was left alone. Tests that need a genuine report send the
// rows first, since the report is asked for today's date; the oversized one arms a made-up reply
// instead. Tests with several cases share one folder, so they remove the files of the previous
// case before each run.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliSaveTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    book_ = writeCsv("book.csv", {"Mobile,Name", "447700900001,Asha", "447700900002,Ben"});
    csvBytes_ = Bytes(book_);
  }
  // An ASSERT in a helper leaves only the helper, so callers wrap this in ASSERT_NO_FATAL_FAILURE
  // to stop the test when the send fails.
  void sendRows() {
    const ProcessResult r = vlrsAs("send", {book_.string(), "--start", "2", "--end", "3", "--mobile-column",
                                            "A", "--message", "Hi #B#"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  // `answer` comes before the subcommand and may be empty, which means a run with neither --yes
  // nor --no. An empty `workbook` selects the fixture's .csv.
  ProcessResult report(const std::vector<std::string>& answer, std::vector<std::string> more = {},
                       const std::filesystem::path& workbook = {}) {
    std::vector<std::string> args = answer;
    const std::vector<std::string> account = {"report",
                                              workbook.empty() ? book_.string() : workbook.string(),
                                              "--user",
                                              kUser,
                                              "--password-file",
                                              passwordFile().string(),
                                              "--sheet-name",
                                              "DR",
                                              "--from",
                                              TodayDayText(),
                                              "--to",
                                              TodayDayText()};
    args.insert(args.end(), account.begin(), account.end());
    args.insert(args.end(), more.begin(), more.end());
    return vlrs(args);
  }
  static std::unique_ptr<MemoryWorkbook> Load(const std::filesystem::path& p) {
    DiskWorkbookFiles files;
    return files.load(p, true);
  }
  std::filesystem::path book_;
  std::string csvBytes_;
};

TEST_F(CliSaveTest, AReportOnACsvSavesANewXlsxBesideItAndLeavesTheCsvAsItWas) {
  ASSERT_NO_FATAL_FAILURE(sendRows());
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    bool xlsxThere;
    const char* written;
  };
  // The first case passes with --no because a free name raises no question. In the second even
  // --yes does not permit replacing book.xlsx, a name the user never gave, so the next free name
  // is taken.
  const std::vector<Case> cases = {
      {"no .xlsx of that name yet, --no", {"--no"}, false, "book.xlsx"},
      {"book.xlsx exists already, --yes", {"--yes"}, true, "book (2).xlsx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir() / "book.xlsx");
    std::filesystem::remove(dir() / "book (2).xlsx");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // `vlrs` starts.
    if (c.xlsxThere) std::ofstream(dir() / "book.xlsx") << "someone else's file";
    const ProcessResult r = report(c.answer);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Bytes(book_), csvBytes_);
    const std::filesystem::path written = dir() / c.written;
    EXPECT_EQ(LinesWith(r.out, "Saved " + written.string()).size(), 1u) << r.out;
    auto saved = Load(written);
    // The new workbook holds the .csv's rows as sheet 1 and the report as sheet 2.
    ASSERT_EQ(saved->sheetCount(), 2);
    EXPECT_EQ(saved->sheet(2).name(), "DR");
    EXPECT_EQ(saved->sheet(1).text({1, 2}), "Name");
    if (c.xlsxThere) {
      EXPECT_EQ(Bytes(dir() / "book.xlsx"), "someone else's file");
    }
  }
}

TEST_F(CliSaveTest, AnExistingOutputIsReplacedOnlyAfterYesAndKeptAsBackup) {
  ASSERT_NO_FATAL_FAILURE(sendRows());
  const std::filesystem::path out = dir() / "out.xlsx";
  struct Case {
    const char* name;
    std::vector<std::string> answer;
    const char* written;
    bool replaced;
  };
  // All three cases must end with 0, because saving under another name counts as success. A
  // missing answer has the same effect as --no, so an unattended run cannot replace a file.
  const std::vector<Case> cases = {
      {"--no saves beside it", {"--no"}, "out (2).xlsx", false},
      {"no answer and no terminal saves beside it", {}, "out (2).xlsx", false},
      {"--yes replaces it and keeps the backup", {"--yes"}, "out.xlsx", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A leftover "out (2).xlsx" would push the next case to a different name, and an old backup
    // would break the check that none was made.
    for (const char* f : {"out.xlsx", "out (2).xlsx", "out.bak.xlsx"}) std::filesystem::remove(dir() / f);
    std::ofstream(out) << "an unrelated file";
    const ProcessResult r = report(c.answer, {"--output", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The question is expected in the output of every case, including the run without an answer.
    EXPECT_EQ(LinesWith(r.out, "\"" + out.string() + "\" already exists and would be replaced.").size(), 1u)
        << r.out;
    const std::filesystem::path written = dir() / c.written;
    EXPECT_EQ(LinesWith(r.out, "Saved " + written.string()).size(), 1u) << r.out;
    EXPECT_EQ(Load(written)->sheet(2).name(), "DR");
    if (c.replaced) {
      EXPECT_EQ(Bytes(dir() / "out.bak.xlsx"), "an unrelated file");
    } else {
      EXPECT_EQ(Bytes(out), "an unrelated file");
      // A backup belongs to a replacement only; when the report is saved beside the file, nothing
      // is moved.
      EXPECT_FALSE(std::filesystem::exists(dir() / "out.bak.xlsx"));
    }
    EXPECT_EQ(Bytes(book_), csvBytes_);
  }
}

TEST_F(CliSaveTest, RecordsBeyondTheSheetsRowsAreCountedAndEndWithStatusOne) {
  // One record more than a sheet has rows below its heading row.
  constexpr std::size_t kRows = 1048576;
  std::string reply = "<VELORANTIS>Mobile-Status";
  // Each ",1-D" takes 4 bytes, about 4 MB in all, and the extra 16 cover the 13 characters of the
  // closing tag, so the string does not grow in steps.
  reply.reserve(reply.size() + kRows * 4 + 16);
  for (std::size_t r = 0; r < kRows; ++r) reply += ",1-D";
  reply += "</VELORANTIS>";
  ASSERT_EQ(
      control("POST", "/_sim/faults", "page=SMS_Excel%2FGet_DR.asp&kind=status&text=" + UrlEncode(reply)),
      "ok\n");
  // Saved as .csv (the report sheet alone): the quickest check that what fit was written.
  const std::filesystem::path out = dir() / "big.csv";
  const ProcessResult r = report({"--no"}, {"--output", out.string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_EQ(LinesWith(r.out,
                      "DOZ_Izazureduru: The delivery report has 1048576 records, but a sheet has room "
                      "for 1048575 below its heading row: the last record was not written.")
                .size(),
            1u)
      << r.out;
  EXPECT_EQ(LinesWith(r.err, "vlrs: the delivery report was not written whole").size(), 1u) << r.err;
  const std::string saved = Bytes(out);
  // The heading line and the 1048575 records that fit make 1048576 lines, so kRows is also the
  // expected line count.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), static_cast<std::ptrdiff_t>(kRows));
  // The last line is whole, and the hyphen of "1-D" has become a column break.
  EXPECT_TRUE(saved.ends_with("1,D\r\n"));
}

TEST_F(CliSaveTest, AWorkbookThatCannotBeSavedIsRefusedBeforeTheGatewayIsAsked) {
  const std::filesystem::path xls = dir() / "book.xls";
  // Working on a copy keeps the shared test data intact even if the command were to write over its
  // workbook.
  std::filesystem::copy_file(std::filesystem::path(VLRS_TEST_DATA_DIR) / "files" / "libreoffice-book.xls",
                             xls);
  struct Case {
    const char* name;
    std::filesystem::path workbook;
    std::vector<std::string> more;
  };
  // Without --output the report would be saved into the .xls itself; the second case has a good
  // source but an unsuitable target name.
  const std::vector<Case> cases = {
      {"over an .xls", xls, {}},
      {"to a .txt", book_, {"--output", (dir() / "out.txt").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    const ProcessResult r = report({"--yes"}, c.more, c.workbook);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, "A workbook can be saved as .xlsx or .csv only.")) << r.err;
    // The request log must show neither the report page nor the login page, so the check on the
    // file name comes before both.
    EXPECT_FALSE(Contains(control("GET", "/_sim/requests?format=lines"), "Get_DR.asp"));
    EXPECT_FALSE(Contains(control("GET", "/_sim/requests?format=lines"), "LoginCheck.asp"));
  }
}

TEST_F(CliSaveTest, AFailedSaveSaysWhyWithoutTheWriterLibrarysOwnLines) {
  ASSERT_NO_FATAL_FAILURE(sendRows());
  // The extension is acceptable, so the early check passes and the failure comes from writing into
  // a folder that does not exist.
  const std::filesystem::path out = dir() / "no such folder" / "out.xlsx";
  const ProcessResult r = report({"--yes"}, {"--output", out.string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The colon and space at the end of the expected text require the path to be followed by a place
  // for the reason.
  EXPECT_EQ(LinesWith(r.err, "vlrs: cannot save " + out.string() + ": ").size(), 1u) << r.err;
  // Both streams are checked, since a library may print its own lines on either.
  EXPECT_FALSE(Contains(r.err, "[ERROR]")) << r.err;
  EXPECT_FALSE(Contains(r.out, "[ERROR]")) << r.out;
}

}  // namespace
}  // namespace vlrs::testing
