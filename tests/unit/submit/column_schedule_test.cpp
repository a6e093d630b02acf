/*
 * Runs scheduled sends through the form and checks the minutes and titles that reach the gateway.
 * A fixed schedule sends one number of minutes and one title for the whole run; a column schedule
 * reads a date from column D and a title from column E for each row and posts both as lists in row
 * order. Minutes are counted from ScheduleBaseTime, which columnSchedule() sets to kNow. Tests
 * that loop call columnSchedule() again on each pass, because a run overwrites ScheduleMinutes on
 * the form. Dates that have passed need a Yes from the user, and unreadable ones end the run
 * before anything is posted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/pages.h"
#include "gateway/url_encode.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

// Positions in the list of cmbDateTimeFormat, handed to setListIndex(), so they must follow the
// order of that list.
constexpr int kDayFirst = 0;
constexpr int kMonthFirst = 1;

class ScheduleTest : public SubmitTest {
 protected:
  // Three numbers in rows 2 to 4, so each list a test expects has three items unless it narrows
  // the range itself.
  ScheduleTest() {
    number("A2", 9800000002);
    number("A3", 9800000003);
    number("A4", 9800000004);
    rows(2, 4);
    form->chkSetScheduler.setValue(1);
  }

  // What "Send" leaves for a column schedule: base time now, empty title.
  void columnSchedule(int dateFormat) {
    form->IsDynamicSchedule = true;
    form->ScheduleBaseTime = kNow;
    form->ScheduleTitle.clear();
    // A leftover value that the run has to replace; if it were appended to, the exact comparisons
    // of the minutes would fail.
    form->ScheduleMinutes = "stale";
    form->cmbSchedulerDateTime.setText("D");
    form->cmbSchedulerTitle.setText("E");
    form->cmbDateTimeFormat.setListIndex(dateFormat);
    text("E2", "Title two");
    text("E3", "Title three");
    // A numeric title cell, to show that it travels as the text "4".
    number("E4", 4);
  }
};

TEST_F(ScheduleTest, FixedScheduleSendsOneMomentAndOneTitle) {
  form->IsDynamicSchedule = false;
  form->ScheduleMinutes = "90";
  form->ScheduleTitle = "Xmas promo";
  form->Chk_notifyme.setValue(1);
  EXPECT_TRUE(send());
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageScheduleDynamic);
  EXPECT_NE(request.body.find("&ResellerDomain=reseller%2Eexample%2Enet&schedulerName=Xmas+promo"
                              "&ScheduledAfterMinutes=90&NotifyMe=1"),
            std::string::npos);
  // "&NotifyMe=1" is 11 characters long, so this checks that the field closes the body.
  EXPECT_EQ(request.body.substr(request.body.size() - 11), "&NotifyMe=1");
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Scheduled Successfully");
  expectCleanEnd();
}

// One date text per row and the comma-joined minutes expected for them, in row order.
struct ColumnCase {
  int format;
  const char* d2;
  const char* d3;
  const char* d4;
  const char* minutes;
};

// Worked example for 05/01/2027 00:00 read day first: 18 days are 25920 minutes, less the 602
// minutes from midnight to 10:02, which gives 25318. A date without a time means midnight, so
// December 19 is 838 minutes away, and 10:02:59 still counts as 0 because seconds do not make a
// minute.
TEST_F(ScheduleTest, ColumnScheduleCountsMinutesFromTheBaseTime) {
  // kNow is 12/18/2026 10:02.
  const ColumnCase cases[] = {
      {kDayFirst, "18/12/2026 10:32", "19/12/2026 10:02", "05/01/2027 00:00", "30,1440,25318"},
      {kMonthFirst, "12/18/2026 10:32", "12/19/2026 10:02", "1/5/2027 12:00 AM", "30,1440,25318"},
      {kMonthFirst, "18-Dec-2026 11:02", "December 19, 2026", "12/18/2026 10:02:59", "60,838,0"},
  };
  for (const auto& c : cases) {
    // Drops the request of the previous pass, so that onlySend() reads the one from this pass.
    http->requests.clear();
    columnSchedule(c.format);
    text("D2", c.d2);
    text("D3", c.d3);
    text("D4", c.d4);
    EXPECT_TRUE(send()) << c.d2;
    const auto request = onlySend();
    EXPECT_EQ(request.page, kPageScheduleDynamic);
    EXPECT_EQ(Field(request.body, "ScheduledAfterMinutes"), c.minutes) << c.d2;
    // Titles are joined with 7F between rows and then encoded as a whole. The 4 stands in its own
    // literal because it would otherwise become part of the hex escape.
    EXPECT_EQ(Field(request.body, "schedulerName"), UrlEncode("Title two\x7FTitle three\x7F"
                                                              "4"));
    // The form keeps the list with a leading comma, while the posted field has none.
    EXPECT_EQ(form->ScheduleMinutes, std::string(",") + c.minutes);
    EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Scheduled Successfully");
  }
}

TEST_F(ScheduleTest, DayFirstAndMonthFirstReadTheSameTextDifferently) {
  for (const int format : {kDayFirst, kMonthFirst}) {
    http->requests.clear();
    ui->clearBoxes();
    columnSchedule(format);
    // Narrowed to one row, since D3 and D4 are empty here and an empty date cell stops the run.
    rows(2, 2);
    text("D2", "05/12/2027 10:00");
    EXPECT_TRUE(send());
    // 5 December 2027 or 12 May 2027, counted from 18 December 2026 10:02.
    const std::string expected = format == kDayFirst ? "506878" : "208798";
    EXPECT_EQ(Field(onlySend().body, "ScheduledAfterMinutes"), expected);
  }
}

// A real date cell must skip the day-first or month-first reading that text goes through. 12
// October 2027 10:02 is 298 days after the base time, and 298 * 1440 = 429120.
TEST_F(ScheduleTest, DateCellsKeepTheirMoment) {
  columnSchedule(kDayFirst);
  // 12 October 2027: its text 10/12/2027 must not be read day first as 10 December.
  for (const char* a : {"D2", "D3", "D4"}) {
    sheet->setValue(At(a), CellValue::Date(LocalDateTime{2027, 10, 12, 10, 2, 0}));
  }
  EXPECT_TRUE(send());
  EXPECT_EQ(Field(onlySend().body, "ScheduledAfterMinutes"), "429120,429120,429120");
}

TEST_F(ScheduleTest, ExpiredDatesSendNegativeMinutesOnceAccepted) {
  for (const int format : {kDayFirst, kMonthFirst}) {
    http->requests.clear();
    ui->clearBoxes();
    columnSchedule(format);
    const bool dayFirst = format == kDayFirst;
    text("D2", dayFirst ? "18/12/2026 11:02" : "12/18/2026 11:02");
    text("D3", dayFirst ? "18/12/2026 09:02" : "12/18/2026 09:02");
    text("D4", dayFirst ? "17/12/2026 10:02" : "12/17/2026 10:02");
    // One answer is enough although D3 and D4 have both expired: the Yes covers the rest of the
    // run. The second box is the result.
    ui->queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(send());
    ASSERT_EQ(ui->boxes().size(), 2u) << "asked once";
    const auto& question = ui->boxes()[0];
    EXPECT_EQ(
        question.text,
        "Column D Contains Expired Date(s). If you continue the messages with expired dates will be fired "
        "instantly.\r\n Do You Wish To Continue?");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(question.icon, ui::Icon::Information);
    EXPECT_EQ(question.title, dayFirst ? "DOZ_Izazureduru" : "www.reseller.example.net");
    EXPECT_EQ(Field(onlySend().body, "ScheduledAfterMinutes"), "60,-60,-1440");
    expectCleanEnd();
  }
}

// After a No, a second box names the cell that was refused, and the valid dates in rows 2 and 4
// are not sent either.
TEST_F(ScheduleTest, ExpiredDateRefusedSendsNothing) {
  columnSchedule(kMonthFirst);
  text("D2", "12/18/2026 11:02");
  text("D3", "12/18/2026 09:02");
  text("D4", "12/18/2026 12:02");
  ui->queueAnswer(ui::Answer::No);
  EXPECT_FALSE(send());
  ASSERT_EQ(ui->boxes().size(), 2u);
  EXPECT_EQ(ui->lastBox().text, "Column D3 contains older date.");
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// D2 is valid, so the run gets past row 2 before D3 stops it, and still nothing is posted for row
// 2. 13/13/2026 fails because there is no month 13.
TEST_F(ScheduleTest, EmptyOrUnreadableDateStopsTheRun) {
  for (const char* d3 : {"", "soon", "13/13/2026 10:00"}) {
    ui->clearBoxes();
    columnSchedule(kDayFirst);
    text("D2", "19/12/2026 10:00");
    if (*d3 == '\0') {
      sheet->setValue(At("D3"), CellValue());
    } else {
      text("D3", d3);
    }
    text("D4", "19/12/2026 10:00");
    EXPECT_FALSE(send()) << d3;
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, "Invalid Date at D3\r\nPlease check...");
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

TEST_F(ScheduleTest, LargeScheduledRequestGoesToTheBulkSchedulePage) {
  // Rows 2 to 1003 make 1002 messages, enough for the request to go to the large page instead of
  // the one used for three rows.
  for (int r = 2; r <= 1003; ++r) number("A" + std::to_string(r), 9800000000 + r);
  rows(2, 1003);
  form->IsDynamicSchedule = false;
  form->ScheduleMinutes = "15";
  form->ScheduleTitle = "Title";
  EXPECT_TRUE(send());
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageScheduleLarge);
  EXPECT_NE(request.body.find("&passEncode=No&passwd=secret&"), std::string::npos);
  EXPECT_EQ(ui->lastBox().text, "1002 SMS Messages Scheduled Successfully");
}

}  // namespace
}  // namespace vlrs::testing
