// Delivery reports of what the local gateway delivered after a real send, over the real transport,
// and the report sheet saved to a workbook file and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formkit/frm_display.h"
#include "integration/reports/local_session.h"
#include "reports/frm_dr.h"
#include "shell/settings_keys.h"
#include "support/gateway_process.h"
#include "support/temp_dir.h"

namespace vlrs::testing {
namespace {

using Texts = std::vector<std::string>;

// Row 1 of a report sheet, left to right. The tests compare it as a whole, so a renamed or
// reordered column fails them.
const Texts kHeadings{"Mobile Number", "Sender ID", "Message", "Status", "Submitted On", "Delivered On"};

// Gives each test its own gateway and logged-in session. sim_ is declared before session, so the
// session is destroyed first, while the gateway object still exists.
class ReportGateway : public ::testing::Test {
 protected:
  void SetUp() override {
    // alice is the account the session uses. bob never sends through any test here, which is what
    // the empty-report test relies on. The reseller domain is the same constant that LocalSession
    // puts into its state.
    sim_ = std::make_unique<GatewayProcess>(
        std::vector<std::string>{"--account", "alice:secret:1000", "--account", "bob:pw:10",
                                 "--reseller-domain", DefaultBuildConstants().resellerDomain});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // session.
    ASSERT_FALSE(sim_->baseUrl().empty()) << "the local gateway did not start";
    session = std::make_unique<LocalSession>(sim_->baseUrl(), "alice", "secret");
  }

  // Column A numbers and column B names on the session's first sheet, from row 2 on.
  void recipients(const std::vector<std::pair<std::string, std::string>>& rows) {
    Sheet& sheet = session->book->sheet(1);
    // Row 1 stays free, so the first recipient is row 2 and callers send from row 2 on.
    int r = 2;
    for (const auto& [number, name] : rows) {
      sheet.setLiteralText({r, 1}, number);
      sheet.setLiteralText({r, 2}, name);
      ++r;
    }
  }

  // The delivery-report form over every day since 2003, into a new sheet of that name.
  frmDR& openReport(std::string_view sheetName) {
    frmDR& f = session->ctx.form<frmDR>();
    f.ExcelObj(*session->app);
    session->ui->showModeless(f);
    // The first entries of the three lists give the earliest start date the form offers, so no
    // message can fall before the range. The form is only filled in here; the caller presses
    // cmdGet_Click.
    f.cmbFromDateYear.setListIndex(0);
    f.cmbFromDateMonth.setListIndex(0);
    f.cmbFromDateDay.setListIndex(0);
    f.txtSheetName.setText(std::string(sheetName));
    return f;
  }

  // Reads columns 1 to `columns` as text, so text and number cells compare alike. Where the cell
  // type matters, a test compares sheet.value() itself.
  static Texts row(const Sheet& sheet, int r, int columns) {
    Texts out;
    for (int c = 1; c <= columns; ++c) out.push_back(ValueToText(sheet.value({r, c})));
    return out;
  }

  std::unique_ptr<GatewayProcess> sim_;
  std::unique_ptr<LocalSession> session;
};

// #B# is replaced by the recipient's column B, so "Dear #B#, code-7" with "south" comes back as
// "Dear south, code-7".
TEST_F(ReportGateway, WhatWasDeliveredComesBackRowByRow) {
  recipients({{"9800000002", "north-east, upper"}, {"00919800000003", "south"}});
  session->send(2, 3, "Dear #B#, code-7");
  ASSERT_EQ(session->lastBox(), "2 SMS Messages Sent");
  // Drops the "Sent" box, so the emptiness check below sees only what the report shows.
  session->ui->clearBoxes();

  openReport("Delivered").cmdGet_Click();
  EXPECT_TRUE(session->ui->boxes().empty()) << session->lastBox();
  MemorySheet* sheet = session->book->sheetByName("Delivered");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(session->book->positionOf(*sheet), 2);
  EXPECT_EQ(row(*sheet, 1, 6), kHeadings);
  for (int c = 1; c <= 6; ++c) EXPECT_TRUE(sheet->bold({1, c}));

  // The gateway's "," and "-" inside the message travel escaped and come back as they were sent.
  EXPECT_EQ(row(*sheet, 2, 4),
            (Texts{"9800000002", "VuzaDOZ", "Dear north-east, upper, code-7", "Delivered"}));
  EXPECT_EQ(row(*sheet, 3, 4), (Texts{"00919800000003", "VuzaDOZ", "Dear south, code-7", "Delivered"}));
  // row() hides the cell type. This proves the number is stored as text, which keeps its leading
  // zeros.
  EXPECT_EQ(sheet->value({3, 1}), CellValue::Text("00919800000003"));
  // Headings in row 1 and two records in rows 2 and 3 leave row 4 empty.
  EXPECT_FALSE(sheet->cell({4, 1}).has_value());
  // A finished report closes its own form and leaves no frmDisplay loaded.
  EXPECT_FALSE(session->ctx.isFormLoaded<frmDR>());
  EXPECT_FALSE(session->ctx.isFormLoaded<frmDisplay>());
}

TEST_F(ReportGateway, LineBreaksInAMessageBecomeSpaces) {
  recipients({{"9800000002", "x"}});
  // The CR LF pair must become one space, not two.
  session->send(2, 2, "first line\r\nsecond line");
  ASSERT_EQ(session->lastBox(), "1 SMS Messages Sent");
  openReport("Lines").cmdGet_Click();
  MemorySheet* sheet = session->book->sheetByName("Lines");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(ValueToText(sheet->value({2, 3})), "first line second line");
}

TEST_F(ReportGateway, AnAccountThatNeverSentHasNoRecords) {
  // A second session with its own Context on the same gateway; the fixture's session stays as
  // alice.
  LocalSession bob(sim_->baseUrl(), "bob", "pw");
  frmDR& f = bob.ctx.form<frmDR>();
  f.ExcelObj(*bob.app);
  f.txtSheetName.setText("Nothing");
  f.cmdGet_Click();
  EXPECT_EQ(bob.lastBox(), "No Records Found");
  // An empty result adds no sheet and leaves the form loaded for another try.
  EXPECT_EQ(bob.book->sheetCount(), 1);
  EXPECT_TRUE(bob.ctx.isFormLoaded<frmDR>());
}

TEST_F(ReportGateway, AnotherModeHasNoReportForTheDates) {
  recipients({{"9800000002", "x"}});
  session->send(2, 2, "Hello");
  // Saved after the send, so the message goes out before the modes list changes.
  session->ctx.settings().save(kSettingsApp, kSectionStartup, kKeyModes, "B-Birthday,L-Microsoft Excel");
  session->ui->clearBoxes();
  openReport("Birthdays").cmdGet_Click();
  EXPECT_EQ(session->lastBox(), "No Report Found For The Specified Date!!!");
  EXPECT_EQ(session->book->sheetCount(), 1);
}

TEST_F(ReportGateway, AWrongPasswordShowsItsText) {
  // The password is changed after the session is built, so the report request itself is the one
  // refused.
  session->ctx.state.Password = "wrong";
  openReport("Refused").cmdGet_Click();
  EXPECT_EQ(session->lastBox(), "Invalid Password");
  EXPECT_EQ(session->book->sheetCount(), 1);
}

TEST_F(ReportGateway, NoGatewayIsNoResponse) {
  // The session keeps the stopped gateway's address, so the request gets no answer.
  sim_->stop();
  openReport("Offline").cmdGet_Click();
  EXPECT_EQ(session->lastBox(), "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!");
  EXPECT_FALSE(session->ctx.isFormLoaded<frmDisplay>());
}

TEST_F(ReportGateway, TheReportSheetSurvivesAFileRoundTrip) {
  // The message is only #B#, so the delivered text is exactly this formula-like string.
  recipients({{"00919800000002", "=HYPERLINK(\"http://example.net\")"}});
  session->send(2, 2, "#B#");
  ASSERT_EQ(session->lastBox(), "1 SMS Messages Sent");
  openReport("Saved").cmdGet_Click();
  ASSERT_NE(session->book->sheetByName("Saved"), nullptr);

  TempDir dir;
  const auto path = dir.path() / "report.xlsx";
  session->app->saveAs(*session->book, path.string());
  const auto loaded = DiskWorkbookFiles().load(path, true);
  ASSERT_EQ(loaded->sheetCount(), 2);
  const MemorySheet& sheet = loaded->sheet(2);
  EXPECT_EQ(sheet.name(), "Saved");
  EXPECT_EQ(row(sheet, 1, 6), kHeadings);
  EXPECT_TRUE(sheet.bold({1, 1}));
  EXPECT_TRUE(sheet.bold({1, 6}));
  // Bold must stay on the heading row and not spread to the data.
  EXPECT_FALSE(sheet.bold({2, 1}));
  EXPECT_EQ(sheet.value({2, 1}), CellValue::Text("00919800000002"));
  EXPECT_EQ(sheet.value({2, 3}), CellValue::Text("=HYPERLINK(\"http://example.net\")"));
  // An empty formula shows that text starting with "=" was read back as text and not as a live
  // formula.
  EXPECT_EQ(sheet.formula({2, 3}), "");
  EXPECT_EQ(sheet.value({2, 4}), CellValue::Text("Delivered"));
}

}  // namespace
}  // namespace vlrs::testing
