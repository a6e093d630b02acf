// Numbers on the do-not-send list against the local gateway: every engine leaves them out in each
// spelling, says how many after its own box, and tells the front end which rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gateway_fixture.h"
#include "platform/sqlite_do_not_send_list.h"
#include "preview/frm_preview_sms.h"
#include "submit/do_not_send_check.h"
#include "support/temp_dir.h"

namespace vlrs::testing {
namespace {

using Received = std::vector<std::pair<std::string, std::string>>;

// Rows 2, 3 and 4 hold the listed numbers, so a send over a range that covers them ends with this
// text.
const std::string kThreeLeftOut = "3 numbers were left out because they are on the do-not-send list.";

enum class Engine { RowWise, Grouped, Filtered };

// The fixture puts one DoNotSendSource into the send's checks and records what that source
// reports. Tests differ in the engine chosen and the rows sent.
class DoNotSendGatewayTest : public GatewaySendTest {
 protected:
  void SetUp() override {
    // The list is opened when open is called, not here, so a test can swap the opener later, as
    // the unreadable-list test does.
    source->open = [this] { return std::make_unique<SqliteDoNotSendList>(journal()); };
    source->onLeftOut = [this](const std::vector<LeftOutRow>& rows) { told.push_back(rows); };
    sendChecks.doNotSend = source;
    GatewaySendTest::SetUp();
    // Each listed number is spelt on the list otherwise than in its row.
    SqliteDoNotSendList(journal()).add({"447700900101", "+447700900102", "00447700900103"}, "STOP",
                                       LocalDateTime{2026, 12, 1});
  }

  // The engines read the list through it at every send.
  std::shared_ptr<DoNotSendSource> source = std::make_shared<DoNotSendSource>();

  // The entries are written and later read through separate SqliteDoNotSendList objects, so this
  // shared path is what connects them. It lies in the fixture's own temporary folder.
  std::filesystem::path journal() const { return dir.path() / "journal.sqlite"; }

  // Rows 2 to 6: the three listed numbers as "+", "00" and plain, an unlisted one, and a longer one
  // that contains a listed number. B is the name, C a group of its own per row.
  void putSheet() {
    // A new workbook for each case keeps cells of the previous one out of this run.
    sheet = app->newWorkbook(1).activeSheet();
    const char* names[] = {"Ann", "Bob", "Cat", "Dan", "Eve"};
    sheet->setLiteralText({2, 1}, "+447700900101");
    sheet->setLiteralText({3, 1}, "00447700900102");
    // A number cell has no prefix, so this row gives the plain spelling, while the list holds the
    // same number with "00".
    sheet->setValue({4, 1}, CellValue::Number(447700900103));
    sheet->setValue({5, 1}, CellValue::Number(447700900104));
    // 4477009001013 starts with the listed 447700900101 and has one more digit. A comparison by
    // prefix or substring would drop this row by mistake.
    sheet->setValue({6, 1}, CellValue::Number(4477009001013));
    for (int r = 2; r <= 6; ++r) {
      sheet->setLiteralText({r, 2}, names[r - 2]);
      sheet->setLiteralText({r, 3}, std::string("G") + std::to_string(r));
    }
  }

  // Sets each control both ways, because the loops reuse one form and a value from the last engine
  // would otherwise carry over. The default formula holds for all five names, so in a filtered run
  // only the list removes rows. Grouped sends use column C, where G2 to G6 all differ, so each row
  // forms its own group.
  void choose(Engine engine, const char* formula = "#B# <> 'Nobody'") {
    form->chkAdvance.setValue(engine == Engine::Grouped ? 1 : 0);
    if (engine == Engine::Grouped) form->cmbColumnWise.setText("C");
    form->FilterFormula = engine == Engine::Filtered ? formula : "";
    form->txtMsg.setText(engine == Engine::Grouped ? "#B#" : "Hi #B#");
  }

  // The report gives the sheet row and the number as its cell spells it, not as the list does: row
  // 3 stays "00447700900102" although the list has "+447700900102".
  static std::vector<LeftOutRow> ThreeListedRows() {
    return {{2, "+447700900101"}, {3, "00447700900102"}, {4, "447700900103"}};
  }

  TempDir dir;
  // One element per onLeftOut call, so a size of 1 shows that a send reported once, with all its
  // rows together.
  std::vector<std::vector<LeftOutRow>> told;
};

// Five rows less three listed ones leaves Dan and Eve. The filtered engine's question already
// counts 2, so the listed rows are gone before the user is asked.
TEST_F(DoNotSendGatewayTest, EveryEngineLeavesListedNumbersOutInEachSpelling) {
  struct Case {
    const char* name;
    Engine engine;
    Received received;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"row-wise",
       Engine::RowWise,
       {{"447700900104", "Hi Dan"}, {"4477009001013", "Hi Eve"}},
       {"2 SMS Messages Sent", kThreeLeftOut}},
      {"grouped",
       Engine::Grouped,
       {{"447700900104", "Dan"}, {"4477009001013", "Eve"}},
       {"2 SMS Messages Sent", kThreeLeftOut}},
      {"filtered",
       Engine::Filtered,
       {{"447700900104", "Hi Dan"}, {"4477009001013", "Hi Eve"}},
       {"2 records has been filtered. Do you want to SMS?", "2 SMS Messages Sent", kThreeLeftOut}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gateway().reset();
    ui->clearBoxes();
    told.clear();
    putSheet();
    rows(2, 6);
    choose(c.engine);
    // Of the three engines only the filtered one asks for a count confirmation here, so only it
    // gets a queued answer.
    if (c.engine == Engine::Filtered) ui->queueAnswer(ui::Answer::OK);
    pressSend();

    EXPECT_EQ(received(), c.received);
    EXPECT_EQ(boxTexts(), c.boxes);
    ASSERT_FALSE(ui->boxes().empty());
    // The left-out notice comes last and has the same title as the engine's own result box before
    // it.
    EXPECT_EQ(ui->boxes().back().title, ui->boxes()[ui->boxes().size() - 2].title);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], ThreeListedRows());
    // The list never travels: no listed number in any body.
    for (int seq : gateway().requestsTo("SMS_Excel/SaveExcelData_V2.asp")) {
      // The separators after each number matter: the body rightly contains 4477009001013, in which
      // a bare search for 447700900101 would succeed. With ",", a line feed or "&" behind it, the
      // search matches only where the number ends.
      const std::string body = gateway().body(seq);
      for (const char* listed : {"447700900101", "447700900102", "447700900103"}) {
        EXPECT_EQ(body.find(std::string(listed) + ","), std::string::npos) << body;
        EXPECT_EQ(body.find(std::string(listed) + "\n"), std::string::npos) << body;
        EXPECT_EQ(body.find(std::string(listed) + "&"), std::string::npos) << body;
      }
    }
    expectCleanEnd();
  }
}

// With nobody left, each engine falls back to its own wording for an empty selection, and the
// left-out notice still follows. The filtered engine shows no count question, so no answer is
// queued.
TEST_F(DoNotSendGatewayTest, WhenEveryNumberIsListedNothingIsPostedAndTheBoxSaysSo) {
  struct Case {
    const char* name;
    Engine engine;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"row-wise",
       Engine::RowWise,
       {"0 SMS Messages Sent\nThere are no Mobilenumbers available in specified colum.", kThreeLeftOut}},
      {"grouped",
       Engine::Grouped,
       {" 0 Messeges Sent!!!\n\nThere are no mobile numbers in specified range of records.", kThreeLeftOut}},
      {"filtered", Engine::Filtered, {" 0 Records Selected !!!", kThreeLeftOut}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gateway().reset();
    ui->clearBoxes();
    told.clear();
    putSheet();
    // Rows 2 to 4 are exactly the listed ones; Dan and Eve stay outside the range.
    rows(2, 4);
    choose(c.engine);
    pressSend();

    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_TRUE(nothingPosted());
    EXPECT_TRUE(gateway().outbox().empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], ThreeListedRows());
    expectCleanEnd();
  }
}

TEST_F(DoNotSendGatewayTest, ThePreviewShowsOnlyWhatIsSent) {
  for (const Engine engine : {Engine::RowWise, Engine::Grouped, Engine::Filtered}) {
    SCOPED_TRACE(static_cast<int>(engine));
    gateway().reset();
    ui->clearBoxes();
    putSheet();
    rows(2, 6);
    choose(engine);
    form->ChkPreview.setValue(1);
    if (engine == Engine::Filtered) ui->queueAnswer(ui::Answer::OK);
    std::vector<std::string> previewed;
    // The handler plays the user while the preview is open: it notes the number on each page, then
    // continues so that the send goes ahead.
    ui->onModal("frmPreviewSMS", [&previewed](ui::Form& f) {
      auto& preview = static_cast<frmPreviewSMS&>(f);
      while (true) {
        previewed.push_back(preview.txt_mno.text());
        // The check comes after the page is noted, so the last page, where Next is disabled, is
        // recorded too.
        if (!preview.cmdNext.enabled()) break;
        preview.cmdNext.click();
      }
      preview.cmdContinueSMS_Click();
    });
    pressSend();
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_NE(previewed[0].find("447700900104"), std::string::npos) << previewed[0];
    EXPECT_NE(previewed[1].find("4477009001013"), std::string::npos) << previewed[1];
    EXPECT_EQ(gateway().outbox().size(), 2u);
    EXPECT_EQ(ui->boxes().back().text, kThreeLeftOut);
    // The form serves the next engine as well, so the preview is switched off again.
    form->ChkPreview.setValue(0);
  }
}

TEST_F(DoNotSendGatewayTest, AScheduledSendLeavesThemOutToo) {
  for (const Engine engine : {Engine::RowWise, Engine::Grouped}) {
    SCOPED_TRACE(static_cast<int>(engine));
    gateway().reset();
    ui->clearBoxes();
    putSheet();
    rows(2, 6);
    choose(engine);
    form->chkSetScheduler.setValue(1);
    form->txt_SchedulerName.setText("Monthly dues");
    form->ScheduleTitle = "Monthly dues";
    form->ScheduleMinutes = "90";
    // Calls SendSMS directly, with the schedule's title and minutes already set on the form,
    // instead of going through pressSend.
    form->SendSMS();
    const auto outbox = gateway().outbox();
    ASSERT_EQ(outbox.size(), 2u);
    for (const auto& m : outbox) {
      EXPECT_EQ(m.at("status"), "scheduled");
      EXPECT_TRUE(m.at("number") == "447700900104" || m.at("number") == "4477009001013") << m.at("number");
    }
    EXPECT_EQ(ui->boxes().back().text, kThreeLeftOut);
    form->chkSetScheduler.setValue(0);
  }
}

TEST_F(DoNotSendGatewayTest, APerRowScheduleKeepsEachSentRowsOwnTimeAndTitle) {
  putSheet();
  // A listed row's date is never read: left out first, it cannot stop the send.
  for (int r = 2; r <= 4; ++r) sheet->setLiteralText({r, 4}, "not a date");
  // The expected delays of 30 and 60 minutes both put the present at 10:02: 10:32 less 30 minutes,
  // and 11:02 less 60.
  sheet->setLiteralText({5, 4}, "18/12/2026 10:32");
  sheet->setLiteralText({6, 4}, "18/12/2026 11:02");
  // Titles exist only in rows 5 and 6. If times or titles were matched by position in the full
  // range instead of by row, Dan would get the empty title of row 2.
  sheet->setLiteralText({5, 5}, "Dan's reminder");
  sheet->setLiteralText({6, 5}, "Eve's reminder");
  rows(2, 6);
  choose(Engine::RowWise);
  schedulePerRow("D", "E");
  // A fatal assertion inside a helper only leaves the helper, so the test has to stop itself here.
  ASSERT_FALSE(HasFatalFailure());
  pressSend();

  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"2 SMS Messages Scheduled Successfully", kThreeLeftOut}));
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox[0].at("number"), "447700900104");
  EXPECT_EQ(outbox[0].at("scheduled_after_minutes"), "30");
  EXPECT_EQ(outbox[0].at("scheduler_name"), "Dan's reminder");
  EXPECT_EQ(outbox[1].at("number"), "4477009001013");
  EXPECT_EQ(outbox[1].at("scheduled_after_minutes"), "60");
  EXPECT_EQ(outbox[1].at("scheduler_name"), "Eve's reminder");
}

TEST_F(DoNotSendGatewayTest, AListThatCannotBeReadSendsNothing) {
  // Replaces the opener from SetUp with one whose path lies in a folder the test never creates.
  // The filled list in the journal stays as it was but is no longer consulted.
  source->open = [this] {
    return std::make_unique<SqliteDoNotSendList>(dir.path() / "missing" / "j.sqlite");
  };
  for (const Engine engine : {Engine::RowWise, Engine::Grouped, Engine::Filtered}) {
    SCOPED_TRACE(static_cast<int>(engine));
    gateway().reset();
    ui->clearBoxes();
    putSheet();
    rows(2, 6);
    choose(engine);
    pressSend();
    EXPECT_TRUE(nothingPosted());
    // A single box means that the failure ends the run before any result, count question or
    // left-out notice. Dan and Eve, who are not listed, get nothing either.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_NE(ui->boxes()[0].text.find("j.sqlite"), std::string::npos) << ui->boxes()[0].text;
    expectCleanEnd();
  }
}

}  // namespace
}  // namespace vlrs::testing
