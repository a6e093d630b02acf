// The scheduled-jobs form: its design, loading the jobs, following a selected row, delete and
// reschedule with their checks.
#include <string>
#include <vector>

#include "unit/scheduler/scheduler_fixture.h"

namespace vlrs::testing {
namespace {

using Names = std::vector<std::string>;

// Each record is id-title-number-minutes and ends with a comma. The first three share a title and
// a delivery time, so they become one row with IDs "1,2,3". With the clock at 10:23 on 5 January,
// 5 minutes gives 10:28 that day, and 1445 (1440 + 5) gives 10:28 on the 6th.
constexpr const char* kTwoJobs = "1-Weekly-98001-5,2-Weekly-98002-5,3-Weekly-98003-5,4-Promo-98004-1445,";
// Expected when a delete or a reschedule gets an empty reply. Loading the job list with an empty
// reply shows no box at all.
constexpr const char* kNoResponse =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!";

// Both helpers work through the fixture's form pointer, which is null until open() has run, so a
// test must open the form first.
class Scheduler : public SchedulerFixture {
 protected:
  // Chooses the moment in the edit panel as a user would: year, month, day, then the slot.
  void choose(int year, int month, int day, std::string_view slot) {
    // Year and slot are looked up by their text because their positions depend on the list's
    // contents. Month and day are computed, as list indexes start at 0: March is index 2 and the
    // 1st is index 0.
    form->combo_year.setListIndex(form->combo_year.find(std::to_string(year)));
    form->combo_month.setListIndex(month - 1);
    form->combo_dd.setListIndex(day - 1);
    form->combo_Times.setListIndex(form->combo_Times.find(slot));
  }
  std::string panel() const {
    return form->combo_dd.text() + " " + form->combo_month.text() + " " + form->combo_year.text() + " " +
           form->combo_Times.text();
  }
};

// Opened with the reply "0", so no job data gets in the way of the designed texts. The caption is
// " Scheduler", 10 characters, followed by 107 blanks, which makes the 117 checked first.
TEST_F(Scheduler, Design) {
  frmScheduler& f = open("0");
  EXPECT_EQ(f.caption().size(), 117u);
  EXPECT_EQ(f.caption(), " Scheduler" + std::string(107, ' '));
  const auto& columns = f.listScheduledData.columns();
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].caption, "Scheduler Title");
  EXPECT_EQ(columns[1].caption, "Number Of SMS");
  EXPECT_EQ(columns[2].caption, "Delivery Date & Time");
  EXPECT_EQ(columns[3].caption, "IDs");
  EXPECT_EQ(columns[1].width * 2, columns[0].width);
  EXPECT_LE(columns[3].width, 30);
  EXPECT_EQ(f.listScheduledData.font().name, "Microsoft Sans Serif");
  EXPECT_EQ(f.btn_DeleteScheduler.caption(), "&Delete Scheduler");
  EXPECT_EQ(f.Command1.caption(), "&Edit DateTime");
  EXPECT_EQ(f.frameEditDateTime.caption(), "Edit Date And Time :-");
  EXPECT_FALSE(f.frameEditDateTime.visible());
  EXPECT_EQ(f.btn_SaveDateTime.caption(), "&Save");
  EXPECT_EQ(f.btn_CloseEditDateTime.caption(), "x");
  EXPECT_EQ(f.btn_CloseEditDateTime.toolTip(), "Close");
  EXPECT_EQ(f.btn_CloseEditDateTime.font().name, "Trebuchet MS");
  // One slot for every five minutes of a day: 24 * 12 = 288. Index 287 is minute 287 * 5 = 1435,
  // which is 11:55 PM.
  EXPECT_EQ(f.combo_Times.listCount(), 288);
  EXPECT_EQ(f.combo_Times.item(0), "12:00 AM");
  EXPECT_EQ(f.combo_Times.item(287), "11:55 PM");
  EXPECT_EQ(f.combo_month.listCount(), 12);
}

// The exact body can be compared because the clock is fixed and the random number scripted, so
// passwd() arrives at the same scrambled text as the form. The session holds "alice " and "
// secret" with stray blanks, and the expected body has both trimmed.
TEST_F(Scheduler, TheJobRequestByteForByte) {
  open(kTwoJobs);
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0].page, kJobsPage);
  EXPECT_EQ(http->requests[0].body, "getScheduledSMS=Y&user=alice&passwd=" + passwd() + "&ver=1.0");
}

// Rows come in the reverse order of the reply: Promo is the last record sent and the first row
// shown. Tests that follow rely on this, with index 0 for Promo and index 1 for the merged Weekly
// row.
TEST_F(Scheduler, JobsNewestOnTopAndNothingSelected) {
  frmScheduler& f = open(kTwoJobs);
  EXPECT_EQ(rows(), (Rows{{"Promo", "1", "06 Jan 2010 10:28 AM", "4"},
                          {"Weekly", "3", "05 Jan 2010 10:28 AM", "1,2,3"}}));
  EXPECT_EQ(f.listScheduledData.selectedIndex(), -1);
  EXPECT_TRUE(f.btn_SaveDateTime.enabled());
  EXPECT_TRUE(f.btn_DeleteScheduler.enabled());
  EXPECT_EQ(f.listScheduledData.font().size, 9);
  EXPECT_TRUE(ui->boxes().empty());
}

// Each load must clear the rows of the one before, and the buttons must follow the new content in
// both directions: off for "0", on again once jobs return. The 60 minutes of "Later" turn 10:23
// into 11:23.
TEST_F(Scheduler, LoadingAgainReplacesTheList) {
  frmScheduler& f = open(kTwoJobs);
  http->queueReply("8-Later-x-60,");
  f.GetScheduledSMSDetails();
  EXPECT_EQ(rows(), (Rows{{"Later", "1", "05 Jan 2010 11:23 AM", "8"}}));
  http->queueReply("0");
  f.GetScheduledSMSDetails();
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
  http->queueReply(kTwoJobs);
  f.GetScheduledSMSDetails();
  EXPECT_EQ(f.listScheduledData.rowCount(), 2);
  EXPECT_TRUE(f.btn_DeleteScheduler.enabled());
  EXPECT_TRUE(f.btn_SaveDateTime.enabled());
}

// Opening the form is request one and the failed load is request two. The failure also empties the
// list, so rows of an earlier load do not stay behind an error.
TEST_F(Scheduler, AnErrorPageShowsItsStatusOnlyForTheRequestItAnswered) {
  frmScheduler& f = open(kTwoJobs);
  http->queueReply(HttpReply::FailedStatus(500));
  f.GetScheduledSMSDetails();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_TRUE(lastBox().ends_with("\n\nThe gateway answered with HTTP status 500 instead of a reply."))
      << lastBox();
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  // No request can be made with this password: as no reply, and no status of the request before.
  ctx.state.Password = std::string(300, 'z');
  // Nothing goes out here, so the request count stays at 2. A second box would mean that the 500
  // of the previous request had been taken for the result of this call.
  f.GetScheduledSMSDetails();
  EXPECT_EQ(ui->boxes().size(), 1u) << lastBox();
  EXPECT_EQ(http->requests.size(), 2u);
}

// One reply to the job request that yields no rows, with the message it should raise. The name
// becomes part of the test's name, so it must be unique within the suite and free of blanks.
struct NoJobsCase {
  const char* name;
  std::string reply;
  std::string box;  // empty: no message
};

class SchedulerWithoutJobs : public SchedulerFixture, public ::testing::WithParamInterface<NoJobsCase> {};

// Both commands have to be off whatever the reason for the empty list, and the form must still be
// shown, even after a message box.
TEST_P(SchedulerWithoutJobs, HasAnEmptyListAndNoCommands) {
  frmScheduler& f = open(GetParam().reply);
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_SaveDateTime.enabled());
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
  if (GetParam().box.empty()) {
    EXPECT_TRUE(ui->boxes().empty());
  } else {
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, GetParam().box);
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  }
  EXPECT_TRUE(f.isShown());
}

// "12," has the comma but no hyphen, and "1-A-x-5" has hyphens but no comma. Both count as an
// empty list without a message, just like "0" and no text, while the status replies are turned
// into readable messages.
INSTANTIATE_TEST_SUITE_P(
    Replies, SchedulerWithoutJobs,
    ::testing::Values(NoJobsCase{"Zero", "0", ""}, NoJobsCase{"Empty", "", ""},
                      NoJobsCase{"NoHyphen", "12,", ""}, NoJobsCase{"NoComma", "1-A-x-5", ""},
                      NoJobsCase{"NoBalance", "001",
                                 "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
                      NoJobsCase{"InvalidUser", "002", "Invalid User Name"},
                      NoJobsCase{"InvalidPassword", "003", "Invalid Password"},
                      NoJobsCase{"Blocked", "0110", "Your account has been blocked"},
                      NoJobsCase{"GatewayError", "<ERROR>", "Error occured while sending SMS messages"}),
    [](const auto& info) { return std::string(info.param.name); });

// At 10:23:45 the next five-minute slot is 10:25. The year list holds the current year and the
// five after it, and the day list has 31 entries for January.
TEST_F(Scheduler, ThePanelStartsAtTheNextSlotOfToday) {
  frmScheduler& f = open("0");
  EXPECT_EQ(f.combo_year.items(), (Names{"2010", "2011", "2012", "2013", "2014", "2015"}));
  EXPECT_EQ(f.combo_dd.listCount(), 31);
  EXPECT_EQ(panel(), "5 January 2010 10:25 AM");
}

TEST_F(Scheduler, OnNewYearsEveTheYearsRunFromThisYear) {
  // The clock is moved before open() because the panel takes its starting values while the form
  // loads. From 23:50:10 the next slot is 23:55, still inside the old year, so the year list must
  // begin with 2010 and not 2011.
  clock->set({2010, 12, 31, 23, 50, 10});
  frmScheduler& f = open("0");
  EXPECT_EQ(f.combo_year.items(), (Names{"2010", "2011", "2012", "2013", "2014", "2015"}));
  EXPECT_EQ(panel(), "31 December 2010 11:55 PM");
}

TEST_F(Scheduler, TheEditPanelOpensAndCloses) {
  frmScheduler& f = open(kTwoJobs);
  f.Command1.click();
  EXPECT_TRUE(f.frameEditDateTime.visible());
  f.btn_CloseEditDateTime.click();
  EXPECT_FALSE(f.frameEditDateTime.visible());
}

// A delivery time need not fall on a slot, so the panel shows the next one: 10:28 becomes 10:30.
// The row itself keeps its 10:28.
TEST_F(Scheduler, SelectingARowShowsItsMomentInThePanel) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);  // Promo, 06 Jan 2010 10:28 AM
  EXPECT_EQ(panel(), "6 January 2010 10:30 AM");
  f.listScheduledData.select(1);  // Weekly, today 10:28 AM
  EXPECT_EQ(panel(), "5 January 2010 10:30 AM");
}

TEST_F(Scheduler, AMomentBeyondTheYearListKeepsTheYear) {
  // 5256000 minutes are 3650 days. The leap days of 2012 and 2016 make ten calendar years 3652
  // days long, so the job falls on 3 January 2020. That year is not among 2010 to 2015, so the
  // year box stays at 2010 while day, month and slot still follow the row.
  frmScheduler& f = open("9-Far-x-5256000,");  // ten years on
  f.listScheduledData.select(0);
  EXPECT_EQ(f.combo_year.text(), "2010");
  EXPECT_EQ(f.combo_month.text(), "January");
  EXPECT_EQ(panel(), "3 January 2010 10:25 AM");
}

TEST_F(Scheduler, EscapeUnloads) {
  frmScheduler& f = open(kTwoJobs);
  f.pressKey(ui::kKeyEscape);
  EXPECT_FALSE(ctx.isFormLoaded<frmScheduler>());
}

// 2016 is divisible by 4. 1900 is too, but as a century not divisible by 400 it is a common year.
TEST_F(Scheduler, LeapYearRule) {
  EXPECT_TRUE(frmScheduler::IsLeapYear(2016));
  EXPECT_FALSE(frmScheduler::IsLeapYear(1900));
}

// ---- Delete

TEST_F(Scheduler, DeleteWithoutASelectedRowAsksForOne) {
  frmScheduler& f = open(kTwoJobs);
  f.btn_DeleteScheduler.click();
  EXPECT_EQ(lastBox(), "Please Select Scheduler To Delete!!!");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  // The one request is the job list loaded by open(), so the check for a selected row comes before
  // anything is sent.
  EXPECT_EQ(http->requests.size(), 1u);
}

// The question quotes the title of the selected row. After No, both the gateway and the list must
// be left alone.
TEST_F(Scheduler, DeleteAsksAndNoSendsNothing) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(1);
  ui->queueAnswer(ui::Answer::No);
  f.btn_DeleteScheduler.click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Do You Really Want To Delete Scheduler? \n\"Weekly\"");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().buttons, ui::Buttons::YesNo);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(f.listScheduledData.rowCount(), 2);
}

// A row can stand for several gateway jobs, so its whole ID text "1,2,3" goes out in a single
// request and one success reply removes the row. The form drops the row without asking for the job
// list again.
TEST_F(Scheduler, ADeletedJobLeavesTheList) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(1);
  ui->queueAnswer(ui::Answer::Yes);
  http->queueReply("Scheduler Deleted Successfully!!!");
  f.btn_DeleteScheduler.click();
  EXPECT_EQ(lastRequest().page, kEditPage);
  EXPECT_EQ(lastRequest().body, "schIDs=1,2,3&user=alice&passwd=" + passwd() + "&ver=1.0");
  EXPECT_EQ(lastBox(), "Scheduler Deleted Successfully!!!");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(rows(), (Rows{{"Promo", "1", "06 Jan 2010 10:28 AM", "4"}}));
  EXPECT_TRUE(f.btn_DeleteScheduler.enabled());

  // Promo is now the last row. Removing it must switch off both commands, the same state as a form
  // opened without jobs.
  f.listScheduledData.select(0);
  ui->queueAnswer(ui::Answer::Yes);
  http->queueReply("Scheduler Deleted Successfully!!!");
  f.btn_DeleteScheduler.click();
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
  EXPECT_FALSE(f.btn_SaveDateTime.enabled());
}

struct RefusedCase {
  const char* name;
  std::string reply;
  std::string box;
};

// Takes its helpers and fixture from Scheduler and adds the parameter, so each refusal starts from
// the same two-row list.
class SchedulerRefusedDelete : public Scheduler, public ::testing::WithParamInterface<RefusedCase> {};

// The user has confirmed and the request has gone out, yet the row may go only on the success
// reply. Delete stays enabled so that the user can try again.
TEST_P(SchedulerRefusedDelete, KeepsTheRow) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);
  ui->queueAnswer(ui::Answer::Yes);
  http->queueReply(GetParam().reply);
  f.btn_DeleteScheduler.click();
  EXPECT_EQ(lastBox(), GetParam().box);
  EXPECT_EQ(f.listScheduledData.rowCount(), 2);
  EXPECT_TRUE(f.btn_DeleteScheduler.enabled());
}

// The first reply differs from the success text in its letter case and its missing "!!!", and the
// row must stay although the words are the same. Plain texts are shown as they came, while an
// empty reply and the code 003 are translated.
INSTANTIATE_TEST_SUITE_P(Replies, SchedulerRefusedDelete,
                         ::testing::Values(RefusedCase{"SmallLetters", "scheduler deleted successfully",
                                                       "scheduler deleted successfully"},
                                           RefusedCase{"NotFound", "Scheduler Not Found!!!",
                                                       "Scheduler Not Found!!!"},
                                           RefusedCase{"NoReply", "", kNoResponse},
                                           RefusedCase{"InvalidPassword", "003", "Invalid Password"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Reschedule

TEST_F(Scheduler, SaveWithoutASelectedRowAsksForOne) {
  frmScheduler& f = open(kTwoJobs);
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), "Please Select Scheduler To Edit!!!");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(http->requests.size(), 1u);
}

// The form is opened at the normal time and the clock set back afterwards, which shows that Save
// reads the clock anew. The refusal comes before any request.
TEST_F(Scheduler, AClockBefore2009IsRefused) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);
  clock->set({2008, 6, 1, 9, 0, 0});
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), "Please Correct Your System Clock And Submit Again.");
  EXPECT_EQ(http->requests.size(), 1u);
}

// 10:20 lies before the clock's 10:23:45, so Save sends nothing and puts the panel back to the
// next slot, 10:25. The second click therefore succeeds without another choice.
TEST_F(Scheduler, APastSlotIsRefusedAndTheNextAccepted) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(1);
  f.Command1.click();
  choose(2010, 1, 5, "10:20 AM");
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), "Please Select Date & Time Greater Than '2010 January 5 10:23:45 AM'");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(panel(), "5 January 2010 10:25 AM") << "year and month chosen anew";

  // Queued only now because the refused attempt made no request. The gateway gets whole clock
  // minutes, 25 - 23 = 2, although only 75 seconds remain; counting one minute would lead to 10:24
  // instead of the chosen 10:25.
  http->queueReply("Scheduler Updated Successfully!!!");
  f.btn_SaveDateTime.click();
  ASSERT_EQ(http->requests.size(), 2u);
  EXPECT_EQ(lastRequest().page, kEditPage);
  EXPECT_EQ(lastRequest().body, "schIDs=1,2,3&newDateTimeMin=2&user=alice&passwd=" + passwd() + "&ver=1.0");
  EXPECT_EQ(lastBox(), "Scheduler Updated Successfully!!!");
  EXPECT_EQ(rows()[1], (std::vector<std::string>{"Weekly", "3", "05 Jan 2010 10:25 AM", "1,2,3"}));
  EXPECT_FALSE(f.frameEditDateTime.visible());
}

// Covers each minute between two slots at both ends of its seconds. At 10:20 the slot 10:25 is 5
// minutes away and at 10:24 it is 1, and the seconds must push neither result out of the range 1
// to 5.
TEST_F(Scheduler, TheNextSlotIsAtMostFiveMinutesAway) {
  for (int second : {0, 59}) {
    for (int minute = 20; minute < 25; ++minute) {
      clock->set({2010, 1, 5, 10, minute, second});
      frmScheduler& f = open(kTwoJobs);
      // Copied before a row is selected, because selecting overwrites the panel with the job's own
      // time.
      const std::string nextSlot = f.combo_Times.text();  // as the panel starts
      f.listScheduledData.select(0);                      // shows tomorrow's job
      choose(2010, 1, 5, nextSlot);
      http->queueReply("Scheduler Updated Successfully!!!");
      f.btn_SaveDateTime.click();
      const std::string& body = lastRequest().body;
      const auto at = body.find("newDateTimeMin=");
      ASSERT_NE(at, std::string::npos) << body;
      // "newDateTimeMin=" is 15 characters long, so the number starts at that offset, and stoi
      // stops at the "&" behind it.
      const int minutes = std::stoi(body.substr(at + 15));
      EXPECT_GE(minutes, 1) << minute << ":" << second;
      EXPECT_LE(minutes, 5) << minute << ":" << second;
      // A form that is still loaded would be shown again with its old panel. Unloading and
      // collecting it makes the next open() build a new one at the new clock time.
      f.unload();
      ctx.collectUnloadedForms();
    }
  }
}

TEST_F(Scheduler, AMomentThatIsNoDateIsRefused) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);
  f.combo_year.setListIndex(2);   // 2012
  f.combo_month.setListIndex(5);  // June
  // June has 30 days, so 31 is put in as text rather than picked by index. The combination is no
  // date and must be refused like a moment in the past, even though June 2012 is in the future.
  f.combo_dd.setText("31");
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), "Please Select Date & Time Greater Than '2010 January 5 10:23:45 AM'");
  EXPECT_EQ(panel(), "5 January 2010 10:25 AM");
  EXPECT_EQ(http->requests.size(), 1u);
}

TEST_F(Scheduler, ARefusedRescheduleKeepsTheOldTime) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);
  f.Command1.click();
  // From 5 January 2010 to 1 March 2011 are 420 days, or 604800 minutes. 9:00 is 83 minutes
  // earlier in the day than 10:23, which leaves 604717.
  choose(2011, 3, 1, "9:00 AM");
  http->queueReply("Invalid Date And Time!!!");
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), "Invalid Date And Time!!!");
  EXPECT_EQ(rows()[0][2], "06 Jan 2010 10:28 AM");
  EXPECT_TRUE(f.frameEditDateTime.visible()) << "the user may choose again";
  // Minutes from now to 1 March 2011 9:00 AM.
  EXPECT_NE(lastRequest().body.find("&newDateTimeMin=604717&"), std::string::npos) << lastRequest().body;
}

// No reply is queued for the save, so the request goes out and comes back with nothing. The row
// may change only when the gateway confirms.
TEST_F(Scheduler, ARescheduleWithoutReplyKeepsTheOldTime) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(0);
  choose(2010, 2, 1, "9:00 AM");
  f.btn_SaveDateTime.click();
  EXPECT_EQ(lastBox(), kNoResponse);
  EXPECT_EQ(rows()[0][2], "06 Jan 2010 10:28 AM");
}

TEST_F(Scheduler, AnEveningSlotOnAnotherDay) {
  frmScheduler& f = open(kTwoJobs);
  f.listScheduledData.select(1);
  // One day is 1440 minutes, and 10:23 AM to 11:55 PM adds 13 hours 32 minutes, or 812: together
  // 2252. Reading the slot as AM would give 1532.
  choose(2010, 1, 6, "11:55 PM");
  http->queueReply("Scheduler Updated Successfully!!!");
  f.btn_SaveDateTime.click();
  EXPECT_EQ(rows()[1][2], "06 Jan 2010 11:55 PM");
  // From 10:23:45 on the 5th: 36 minutes to 11:00, then 36 hours and 55 minutes.
  EXPECT_NE(lastRequest().body.find("&newDateTimeMin=2252&"), std::string::npos) << lastRequest().body;
}

}  // namespace
}  // namespace vlrs::testing
