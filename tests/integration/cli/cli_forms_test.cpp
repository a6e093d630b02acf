// `vlrs report`, `jobs` and `fill`: the delivery-report, scheduled-jobs and fill forms driven from
// the command line against the local gateway and real workbook files.
#include <ctime>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "host/memory_host.h"
#include "platform/workbook_files_disk.h"
#include "support/wall_clock.h"

namespace vlrs::testing {
namespace {

// Drives the report, jobs and fill commands and checks their results in written workbooks, in the
// job list and in the gateway's outbox. Reports and jobs need messages first, so those tests begin
// with a send from the two-row workbook that SetUp writes. Dates are worked out from the local
// clock at run time, because the commands and the gateway go by the current day. Workbooks are
// read back through the disk adapter instead of being judged by printed text alone.
std::string DayText(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
         std::to_string(local.tm_year + 1900);
}

// Tomorrow at 10:00 AM, as --schedule and --at take it.
std::string TomorrowAt(const char* time) {
  // Adds 24 hours to the present and uses only the resulting date; the time of day is appended as
  // the caller wrote it.
  const std::time_t t = std::time(nullptr) + 24 * 3600;
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[16];
  // The date takes ten characters and the closing null, which fits the 16 bytes.
  std::strftime(text, sizeof text, "%m/%d/%Y", &local);
  return std::string(text) + " " + time;
}

class CliFormsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // The base SetUp can skip or fail and still return here, so the workbook is written only when
    // it went through.
    if (IsSkipped() || HasFatalFailure()) return;
    book_ = writeCsv("book.csv", {"Mobile,Name", "447700900001,Asha", "447700900002,Ben"});
  }
  ProcessResult sendRows(std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--start",         "2", "--end",     "3",
                                     "--mobile-column", "A", "--message", "Hi #B#"};
    // The workbook goes to the front of these arguments; vlrsAs then puts the account options
    // between it and the command. Rows 2 and 3 are the data rows below the headings.
    args.insert(args.begin(), book_.string());
    args.insert(args.end(), more.begin(), more.end());
    return vlrsAs("send", args);
  }
  std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& p) {
    DiskWorkbookFiles files;
    return files.load(p, true);
  }
  std::filesystem::path book_;
};

TEST_F(CliFormsTest, ReportWritesTheDeliveryReportsIntoANewSheetOfTheSavedWorkbook) {
  // The report lists what the gateway has sent, so without this send there would be no rows to
  // write.
  ASSERT_EQ(sendRows().exitCode, 0);
  const std::string today = DayText(std::time(nullptr));
  const std::filesystem::path out = dir() / "with-report.xlsx";
  // With --output the result goes to another file, which lets the last check compare the input
  // workbook with its former state.
  const ProcessResult r = vlrsAs("report", {book_.string(), "--sheet-name", "DR today", "--from", today,
                                            "--to", today, "--output", out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(LinesWith(r.out, "Delivery report written to the new sheet DR today").size(), 1u) << r.out;
  auto saved = load(out);
  MemorySheet* sheet = saved->sheetByName("DR today");
  ASSERT_NE(sheet, nullptr);
  // Row 1 holds the bold headings, so the two recipients are in rows 2 and 3, in the order they
  // were sent.
  EXPECT_TRUE(sheet->bold({1, 1}));
  EXPECT_EQ(sheet->text({2, 1}), "447700900001");
  EXPECT_EQ(sheet->text({3, 1}), "447700900002");
  // The workbook file itself is as it was.
  EXPECT_EQ(load(book_)->sheetCount(), 1);
}

TEST_F(CliFormsTest, ReportRefusalsEndWithStatusOne) {
  const std::string today = DayText(std::time(nullptr));
  const std::string yesterday = DayText(std::time(nullptr) - 24 * 3600);
  // onStderr tells which stream must carry the line.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool onStderr;
    const char* line;
  };
  // The sheet made from book.csv is named book, and " BOOK " still collides with it, so spaces
  // around the name and letter case do not count. Finding no records is reported on standard
  // output, while the other three refusals go to standard error.
  const std::vector<Case> cases = {
      {"a sheet of that name",
       {"--sheet-name", " BOOK ", "--from", today, "--to", today},
       true,
       "DOZ_Izazureduru: Sheet name( BOOK ) already exits. / Please choose some other"},
      {"From after To",
       {"--sheet-name", "DR", "--from", today, "--to", yesterday},
       true,
       "DOZ_Izazureduru: From date should be less than To Date"},
      {"nothing sent on those days",
       {"--sheet-name", "DR", "--from", "1/1/2010", "--to", "1/2/2010"},
       false,
       "DOZ_Izazureduru: No Records Found"},
      {"a year the form does not offer",
       {"--sheet-name", "DR", "--from", "1/1/2001", "--to", today},
       true,
       "vlrs: --from year 2001 is not in the form's list: the form offers 2003 to "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {book_.string(), "--output", (dir() / "out.xlsx").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = vlrsAs("report", args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(LinesWith(c.onStderr ? r.err : r.out, c.line).size(), 1u) << r.out << r.err;
    // A refused report must not leave an output file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir() / "out.xlsx"));
  }
}

TEST_F(CliFormsTest, JobsAreListedRescheduledAndDeleted) {
  // vlrs and the gateway both read the machine's clock: each step stays inside one minute.
  WaitOutMinuteEnd();
  // Scheduling needs --yes before the command, which vlrsAs cannot place, so the account options
  // are written out.
  ASSERT_EQ(vlrs({"--yes", "send", book_.string(), "--user", kUser, "--password-file",
                  passwordFile().string(), "--start", "2", "--end", "3", "--mobile-column", "A", "--message",
                  "Hi #B#", "--schedule", TomorrowAt("10:00 AM"), "--title", "Morning run"})
                .exitCode,
            0);
  WaitOutMinuteEnd();
  const ProcessResult listed = vlrsAs("jobs", {"list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // The leading 1 is the job's place in the list, which the reschedule and delete steps use to
  // name it. Two rows were sent, so it counts 2 SMS.
  const auto rows = LinesWith(listed.out, "1. Morning run: 2 SMS at ");
  ASSERT_EQ(rows.size(), 1u) << listed.out;
  EXPECT_TRUE(Contains(rows[0], "10:00 AM")) << rows[0];

  WaitOutMinuteEnd();
  const ProcessResult moved = vlrsAs("jobs", {"reschedule", "1", "--at", TomorrowAt("11:30 AM")});
  EXPECT_EQ(moved.exitCode, 0) << moved.out << moved.err;
  WaitOutMinuteEnd();
  EXPECT_TRUE(Contains(vlrsAs("jobs", {}).out, "11:30 AM"));
  // Moving a job changes its time only; its messages must still be waiting.
  for (const OutboxEntry& e : outbox()) EXPECT_EQ(e.at("status"), "scheduled");

  // The list has a single job, so 2 is the first number past its end.
  const ProcessResult missing = vlrsAs("jobs", {"delete", "2"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.err, "vlrs: there is no job 2: the list has 1")) << missing.err;

  // Declining must keep the job: the confirmed deletion after it names the same job 1 and has to
  // succeed.
  const ProcessResult kept =
      vlrs({"--no", "jobs", "--user", kUser, "--password-file", passwordFile().string(), "delete", "1"});
  EXPECT_EQ(kept.exitCode, 1);
  EXPECT_EQ(LinesWith(kept.err, "DOZ_Izazureduru: Do You Really Want To Delete Scheduler? / \"Morning run\"")
                .size(),
            1u)
      << kept.err;
  const ProcessResult deleted =
      vlrs({"--yes", "jobs", "--user", kUser, "--password-file", passwordFile().string(), "delete", "1"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
  EXPECT_EQ(LinesWith(vlrsAs("jobs", {}).out, "No scheduled jobs.").size(), 1u);
  // Deleted messages are marked in the outbox, not taken out of it.
  for (const OutboxEntry& e : outbox()) EXPECT_EQ(e.at("status"), "deleted");
}

TEST_F(CliFormsTest, FillCopiesTheNumbersOfMatchingClientIds) {
  // The source must be a workbook file: made here with the same adapter the host uses.
  const std::filesystem::path source = dir() / "numbers.xlsx";
  {
    MemoryWorkbook numbers("numbers.xlsx", 0);
    MemorySheet& s = numbers.addSheet("Numbers");
    // The rows are not in the destination's order, so values copied by position would be wrong.
    // The lower-case c3 is there to show that client ids are compared with regard to case.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Client", "Mobile"}, {"C2", "447700900302"}, {"C1", "447700900301"}, {"c3", "447700900303"}};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // Sheet rows count from 1 and the vector from 0, so the headings at index 0 land in row 1.
      s.setLiteralText({static_cast<int>(i) + 1, 1}, pairs[i].first);
      s.setLiteralText({static_cast<int>(i) + 1, 2}, pairs[i].second);
    }
    DiskWorkbookFiles().save(numbers, source);
  }
  // Asha has C1 and gets 447700900301, Chen has C2 and gets 447700900302. Ben's C3 has no match,
  // so the value already in his cell must survive.
  const std::filesystem::path destination =
      writeCsv("customers.csv", {"Name,Client,Mobile", "Asha,C1,", "Ben,C3,old", "Chen,C2,"});
  const std::filesystem::path out = dir() / "filled.xlsx";
  const ProcessResult r = vlrs({"fill", destination.string(), "--sheet", "customers", "--id-column", "B",
                                "--fill-column", "C", "--source", source.string(), "--source-id-column", "A",
                                "--source-mobile-column", "B", "--output", out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  auto filled = load(out);
  MemorySheet& sheet = filled->sheet(1);
  EXPECT_EQ(sheet.text({2, 3}), "447700900301");
  EXPECT_EQ(sheet.text({3, 3}), "old");  // c3 in the source is another client
  EXPECT_EQ(sheet.text({4, 3}), "447700900302");

  // The same call with the .csv file as its own source: it is accepted as a destination but
  // refused as a source, and the message is on standard output.
  const ProcessResult notAWorkbook =
      vlrs({"fill", destination.string(), "--sheet", "customers", "--id-column", "B", "--fill-column", "C",
            "--source", destination.string(), "--source-id-column", "A", "--source-mobile-column", "B"});
  EXPECT_EQ(notAWorkbook.exitCode, 1);
  EXPECT_EQ(LinesWith(notAWorkbook.out, "DOZ_Izazureduru: Browse only MS-Excel file").size(), 1u)
      << notAWorkbook.out;
}

}  // namespace
}  // namespace vlrs::testing
