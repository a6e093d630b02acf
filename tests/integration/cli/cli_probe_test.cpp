// What a hostile gateway or workbook must not do to `vlrs`: a runaway reply printed whole, an error
// page read as the gateway's answer, a declined resend reported as a refusal.
#include <functional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "gateway/url_encode.h"
#include "platform/workbook_files_disk.h"
#include "host/memory_host.h"

namespace vlrs::testing {
namespace {

// Runs `vlrs` commands while the gateway is told to misbehave on a chosen page, and checks that
// the user gets a short, truthful message and no stray file. Each test arms its fault first,
// because the fault must be in place when the command makes its request, and then compares exit
// code, output streams, outbox and journal. The last test arms nothing: it saves a workbook of
// awkward number cells and follows it into the request body. The constant is the status line
// expected in every error page case.
constexpr const char* kErrorPageStatus = "The gateway answered with HTTP status 500 instead of a reply.";

class CliProbeTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    book_ = writeCsv("book.csv", {"Mobile,Name", "447700900001,Asha", "447700900002,Ben"});
  }
  // The page is encoded here, so its slash is sent as %2F, but kindAndText goes in as it stands.
  // That lets a caller append "&text=...", and makes the caller encode any text that needs it.
  void fault(const std::string& page, const std::string& kindAndText) {
    ASSERT_EQ(control("POST", "/_sim/faults", "page=" + UrlEncode(page) + "&kind=" + kindAndText), "ok\n");
  }
  ProcessResult send(const std::string& answer, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {answer,
                                     "send",
                                     book_.string(),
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
                                     "Hi #B#"};
    args.insert(args.end(), more.begin(), more.end());
    return vlrs(args);
  }
  ProcessResult report(const std::filesystem::path& out) {
    return vlrs({"--yes", "report", book_.string(), "--user", kUser, "--password-file",
                 passwordFile().string(), "--sheet-name", "DR", "--from", TodayDayText(), "--to",
                 TodayDayText(), "--output", out.string()});
  }
  std::filesystem::path book_;
};

TEST_F(CliProbeTest, ARunawayReplyIsShownCutAtTwoThousandCharacters) {
  fault("SMS_Excel/LoginCheck.asp", "status&text=" + std::string(50000, 'x'));
  const ProcessResult r = vlrsAs("login", {});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // Comparing the whole output, not a part of it, shows that none of the other 48000 characters is
  // printed anywhere after the ellipsis.
  EXPECT_EQ(r.out, "DOZ_Izazureduru: " + std::string(2000, 'x') + "\u2026\n");
}

TEST_F(CliProbeTest, AnErrorPageIsNoReplyForEveryCommand) {
  struct Case {
    const char* name;
    std::string page;
    std::function<ProcessResult()> run;
    std::string shown;  // on standard output or error, with the status added
  };
  const std::filesystem::path out = dir() / "out.xlsx";
  // The commands are stored as lambdas so that each runs only after the loop has reset the gateway
  // and armed the fault for its page. They capture by reference, which is fine while `out` and the
  // fixture outlive the loop.
  const std::vector<Case> cases = {
      {"login", "SMS_Excel/LoginCheck.asp", [&] { return vlrsAs("login", {}); },
       "DOZ_Izazureduru: No Response!!! / Please Check Your Proxy Settings & Internet Connection!!! / " +
           std::string(kErrorPageStatus) + " / Do You Want To Edit Proxy Settings?"},
      {"balance", "SMS_Excel/Get_Balance.asp", [&] { return vlrsAs("balance", {}); },
       "DOZ_Izazureduru: Error occured while retrieving SMS balance credits / " +
           std::string(kErrorPageStatus)},
      {"report", "SMS_Excel/Get_DR.asp", [&] { return report(out); },
       "DOZ_Izazureduru: No Response!!! / Please Check Your Proxy Settings & Internet Connection!!! / " +
           std::string(kErrorPageStatus)},
      {"send", "SMS_Excel/SaveExcelData_V2.asp", [&] { return send("--yes"); },
       "messages has been sent, / So please check delivery reports before sending again. / " +
           std::string(kErrorPageStatus)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(control("POST", "/_sim/reset"), "ok\n");
    fault(c.page, "http500");
    const ProcessResult r = c.run();
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // Some commands print the text on standard output and others on standard error, so both are
    // searched as one string.
    EXPECT_TRUE(Contains(r.out + r.err, c.shown)) << r.out << r.err;
    EXPECT_FALSE(Contains(r.out + r.err, "<html>")) << r.out << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // The send that got the error page may have gone: the journal says it had no answer.
  EXPECT_EQ(LinesWith(vlrs({"history"}).out, "no answer").size(), 1u);
}

TEST_F(CliProbeTest, AReportReplyWithoutItsMarkersAddsNoSheetAndShowsTheReply) {
  // The page text has a comma and a hyphen, the characters that separate records and fields in a
  // real report. Splitting alone would therefore find records in it; the missing enclosing tags
  // must be what rejects it.
  fault("SMS_Excel/Get_DR.asp",
        "status&text=" + UrlEncode("<html><body>Server Error, try again - later</body></html>"));
  const std::filesystem::path out = dir() / "out.xlsx";
  const ProcessResult r = report(out);
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(
      Contains(r.err,
               "DOZ_Izazureduru: The gateway's reply is no delivery report: / <html><body>Server Error, try "
               "again - later</body></html>"))
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(CliProbeTest, ADeclinedResendSaysNothingWasSentBecauseOfTheAnswer) {
  fault("SMS_Excel/SaveExcelData_V2.asp", "empty");
  // The lost send puts both numbers in the journal; without it the next run would have nothing to
  // ask about.
  ASSERT_EQ(send("--yes").exitCode, 1);
  const ProcessResult declined = send("--no");
  EXPECT_EQ(declined.exitCode, 1) << declined.out << declined.err;
  EXPECT_EQ(
      LinesWith(declined.err, "vlrs: nothing was sent: the question whether to send again was answered No")
          .size(),
      1u)
      << declined.err;
  // The word "refused" is kept for a send the gateway turned down; here the user's own answer
  // stopped it.
  EXPECT_FALSE(Contains(declined.err, "refused")) << declined.err;
  EXPECT_TRUE(outbox().empty());
}

TEST_F(CliProbeTest, OnlyDigitsAreSentAndTheSkippedRowsAreListedAfterTheSend) {
  // Numbers as other programs export them: text in exponent form, number cells, gaps, a repeat.
  MemoryApplication app;
  MemoryWorkbook& workbook = app.newWorkbook(1);
  MemorySheet& sheet = workbook.sheet(1);
  sheet.setLiteralText({1, 1}, "Mobile");
  sheet.setLiteralText({1, 2}, "Name");
  // The exponent text stands for 447700900000, so the last digits are already lost. The row has to
  // be skipped, not expanded into a number nobody entered.
  sheet.setLiteralText({2, 1}, "4.477009E+11");
  // A number cell of the same size still has all its digits and must be sent as 447700900001.
  sheet.setValue({3, 1}, CellValue::Number(447700900001));
  sheet.setLiteralText({6, 1}, "+447700900002");
  sheet.setValue({7, 1}, CellValue::Number(447700900001));
  // Hyphens and the dot are dropped, which leaves 447700900003.
  sheet.setLiteralText({8, 1}, "44-7700-9000.03");
  // Names fill rows 4 and 5 too, so these are used rows that lack a number, unlike the blank rows
  // 9 to 20 that the send also selects.
  for (int r = 2; r <= 8; ++r) sheet.setLiteralText({r, 2}, "N" + std::to_string(r));
  const std::filesystem::path book = dir() / "exported.xlsx";
  DiskWorkbookFiles().save(workbook, book);

  const ProcessResult r = vlrs({"--yes", "send", book.string(), "--user", kUser, "--password-file",
                                passwordFile().string(), "--start", "2", "--end", "20", "--mobile-column",
                                "A", "--message", "Hi #B#", "--ignore-duplicates"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const std::string body = control("GET", "/_sim/requests/last/body");
  // The numbers follow row order 3, 6, 8, and the closing & proves that no fourth one comes after
  // them.
  EXPECT_TRUE(Contains(body, "mobilenumber=447700900001,+447700900002,447700900003&")) << body;
  EXPECT_FALSE(Contains(body, "E+11")) << body;
  EXPECT_EQ(outbox().size(), 3u);

  const std::vector<std::string> listed = LinesWith(r.err, "vlrs:   row");
  // Equality of the full list also shows that neighbouring gaps are joined as "rows 4-5" and that
  // the blank rows after row 8 are not reported.
  EXPECT_EQ(listed, (std::vector<std::string>{"vlrs:   row 2: not a mobile number (4.477009E+11)",
                                              "vlrs:   rows 4-5: no mobile number",
                                              "vlrs:   row 7: repeats the number of row 3"}))
      << r.err;
  EXPECT_LT(r.err.find("vlrs: these selected rows were not sent:"), r.err.find("vlrs:   row 2")) << r.err;
}

}  // namespace
}  // namespace vlrs::testing
