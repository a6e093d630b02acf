// Scheduled jobs against the local gateway over the real transport: jobs made by scheduled sends,
// moved and deleted through the form, and refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gateway/pages.h"
#include "integration/reports/local_session.h"
#include "scheduler/frm_scheduler.h"
#include "scheduler/scheduled_jobs.h"
#include "scheduler/scheduler_requests.h"
#include "support/local_gateway.h"
#include "support/wall_clock.h"
#include "text_formats.h"

namespace vlrs::testing {
namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Freezes the gateway and the session at the same moment and gives alice three recipients. Tests
// then create jobs through the send form and inspect them through the scheduler form, so each
// check covers the whole way to the gateway and back.
class SchedulerGateway : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form and the gateway count minutes from one frozen moment, so no test sees a minute turn.
    const LocalDateTime at = MachineLocalNow();
    // The gateway gets the frozen moment on its command line, and the session below gets the same
    // value. Separate readings of the machine clock could fall in different minutes and shift
    // every due time.
    sim_ = std::make_unique<LocalGateway>(
        std::vector<std::string>{"--account", "alice:secret:1000", "--reseller-domain",
                                 DefaultBuildConstants().resellerDomain, "--clock", sim::IsoMoment(at)});
    ASSERT_FALSE(sim_->baseUrl().empty()) << "the local gateway did not start";
    session = std::make_unique<LocalSession>(sim_->baseUrl(), "alice", "secret", at);
    Sheet& sheet = session->book->sheet(1);
    // Rows 2 to 4 of column A get 980000002, 980000003 and 980000004.
    for (int r = 2; r <= 4; ++r) sheet.setLiteralText({r, 1}, "98000000" + std::to_string(r));
  }

  // A day from now at 10:00 AM, or later days and slots.
  LocalDateTime moment(int daysAhead, int hour, int minute) const {
    // Counts from midnight of the session's current day, so the time of day in `now` has no
    // effect. With now at 14:20:33, moment(1, 10, 0) is 10:00:00 the next day.
    LocalDateTime m = AddDays(DateOnly(session->now), daysAhead);
    m.hour = hour;
    m.minute = minute;
    return m;
  }
  static void choose(ui::ComboBox& day, ui::ComboBox& month, ui::ComboBox& year, ui::ComboBox& times,
                     const LocalDateTime& m) {
    year.setListIndex(year.find(std::to_string(m.year)));
    month.setListIndex(m.month - 1);
    day.setListIndex(m.day - 1);
    // Year and time are looked up by their text, month and day by zero-based position. The integer
    // division rounds a time between two slots down to the earlier one.
    times.setListIndex(times.find(TimeSlotText((m.hour * 60 + m.minute) / kMinutesPerSlot)));
  }

  // A fixed-time scheduled send of rows first..last through the send form.
  void scheduleSend(int first, int last, const std::string& title, const LocalDateTime& at) {
    frmSendSMS& f = session->sendForm();
    f.cmbMobileNumbersCell.setText("A");
    f.txtStartRow.setText(std::to_string(first));
    f.txtEndRow.setText(std::to_string(last));
    f.txtMsg.setText("Reminder");
    f.chkSetScheduler.setValue(1);
    f.TabStrip_Scheduler.select(0);
    f.txt_SchedulerName.setText(title);
    choose(f.combo_dd, f.combo_month, f.combo_year, f.combo_Times, at);
    // The confirmation is asked inside cmdSend_Click, so the answer must be queued before the
    // click.
    session->ui->queueAnswer(ui::Answer::Yes);
    f.cmdSend_Click();
    // Both ends of the range count: rows 2 to 3 give "2 SMS Messages Scheduled Successfully".
    ASSERT_EQ(session->lastBox(), std::to_string(last - first + 1) + " SMS Messages Scheduled Successfully");
    // Unloading and collecting the form lets the next scheduled send start from a fresh one.
    f.unload();
    session->ctx.collectUnloadedForms();
  }

  // Unloads and collects an earlier scheduler form, so the new one has to load its list from the
  // gateway. A reference from a previous call must not be used afterwards. Boxes are cleared
  // before the form is shown, so those present on return come from this opening.
  frmScheduler& openJobs() {
    if (session->ctx.isFormLoaded<frmScheduler>()) session->ctx.form<frmScheduler>().unload();
    session->ctx.collectUnloadedForms();
    session->ui->clearBoxes();
    frmScheduler& f = session->ctx.form<frmScheduler>();
    session->ui->showModeless(f);
    return f;
  }

  // Uses the delivery column's own format, so expected and listed times compare as text.
  static std::string shown(const LocalDateTime& m) { return FormatDateTime(m, kDeliveryFormat); }

  // Moves both clocks, the form's and the gateway's, to `at`.
  void setNow(const LocalDateTime& at) {
    sim_->freezeClock(at);
    session->ctx.setClock(std::make_unique<FixedClock>(at));
    // moment() counts from this field, so it has to move with the two clocks.
    session->now = at;
  }

  // Declared before the session, so the gateway outlives it on teardown.
  std::unique_ptr<LocalGateway> sim_;
  std::unique_ptr<LocalSession> session;
};

TEST_F(SchedulerGateway, ScheduledSendsAppearAsJobsNewestOnTop) {
  const LocalDateTime tomorrow = moment(1, 10, 0);
  const LocalDateTime later = moment(2, 15, 30);
  scheduleSend(2, 3, "Weekly run", tomorrow);
  scheduleSend(4, 4, "Single one", later);

  frmScheduler& f = openJobs();
  // A row holds the title, message count, delivery time and message ids. Ids run on across sends:
  // the first job has 1 and 2, the second has 3.
  EXPECT_EQ(f.listScheduledData.rows(),
            (Rows{{"Single one", "1", shown(later), "3"}, {"Weekly run", "2", shown(tomorrow), "1,2"}}));
  EXPECT_TRUE(f.btn_DeleteScheduler.enabled());
  EXPECT_TRUE(session->ui->boxes().empty());
}

TEST_F(SchedulerGateway, AJobDueOnTheHourShowsOnTheHourAtAnySecondBefore) {
  // Both moments are computed before setNow moves the session to the next day; computed later,
  // moment(1, ...) would land one day further on.
  const LocalDateTime nine = moment(1, 9, 0);
  const LocalDateTime ten = moment(1, 10, 0);
  setNow(nine);
  scheduleSend(2, 3, "Ten o'clock", ten);
  struct Case {
    int minute;
    int second;
    const char* minutesLeft;
  };
  // Seconds of the current minute are ignored: at 9:00:59 a 10:00 job is still 60 minutes away,
  // and at 9:59:59 it is 1 minute away, not 0.
  for (const Case& c : {Case{0, 0, "60"}, Case{0, 59, "60"}, Case{59, 59, "1"}}) {
    LocalDateTime at = nine;
    at.minute = c.minute;
    at.second = c.second;
    SCOPED_TRACE(FormatDateTime(at, "h:nn:ss"));
    setNow(at);
    // Checks the gateway's minute count; the next line checks that the form turns that count back
    // into 10:00.
    for (const auto& message : sim_->outbox()) EXPECT_EQ(message.at("due_in_minutes"), c.minutesLeft);
    EXPECT_EQ(openJobs().listScheduledData.rows(), (Rows{{"Ten o'clock", "2", shown(ten), "1,2"}}));
    // The list check compares against shown() itself, so this makes sure the format really prints
    // the hour.
    EXPECT_NE(shown(ten).find("10:00 AM"), std::string::npos) << shown(ten);
  }
}

TEST_F(SchedulerGateway, AnImmediateSendMakesNoJob) {
  session->send(2, 3, "Now");
  ASSERT_EQ(session->lastBox(), "2 SMS Messages Sent");
  frmScheduler& f = openJobs();
  // With no jobs listed there is nothing to act on, so saving and deleting are both disabled.
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_SaveDateTime.enabled());
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
}

TEST_F(SchedulerGateway, ARescheduledJobStaysMovedOnTheGateway) {
  scheduleSend(2, 3, "Weekly run", moment(1, 10, 0));
  frmScheduler& f = openJobs();
  f.listScheduledData.select(0);
  f.Command1.click();
  const LocalDateTime moved = moment(3, 16, 45);
  choose(f.combo_dd, f.combo_month, f.combo_year, f.combo_Times, moved);
  f.btn_SaveDateTime.click();
  EXPECT_EQ(session->lastBox(), "Scheduler Updated Successfully!!!");
  // The open form's row changes at once, without a reload.
  EXPECT_EQ(f.listScheduledData.rows()[0][frmScheduler::kDeliveryColumn], shown(moved));
  EXPECT_FALSE(f.frameEditDateTime.visible());

  // Reopening asks the gateway again, which proves the move was stored there. From here on `f`
  // refers to an unloaded form.
  frmScheduler& again = openJobs();
  EXPECT_EQ(again.listScheduledData.rows(), (Rows{{"Weekly run", "2", shown(moved), "1,2"}}));
}

TEST_F(SchedulerGateway, ADeletedJobIsGoneFromTheGateway) {
  scheduleSend(2, 3, "Weekly run", moment(1, 10, 0));
  frmScheduler& f = openJobs();
  f.listScheduledData.select(0);
  // Deleting asks for confirmation during the click, so Yes is queued first.
  session->ui->queueAnswer(ui::Answer::Yes);
  f.btn_DeleteScheduler.click();
  EXPECT_EQ(session->lastBox(), "Scheduler Deleted Successfully!!!");
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
  EXPECT_FALSE(f.btn_SaveDateTime.enabled());

  // The list above was emptied in the open form; a new form confirms it from the gateway.
  EXPECT_EQ(openJobs().listScheduledData.rowCount(), 0);
}

TEST_F(SchedulerGateway, ARefusedRescheduleKeepsTheOldTime) {
  const LocalDateTime tomorrow = moment(1, 10, 0);
  scheduleSend(2, 3, "Weekly run", tomorrow);
  frmScheduler& f = openJobs();
  // The job goes away behind the form's back.
  const std::string gone =
      session->ctx.http().HttpPost(kPageEditDeleteScheduler, DeleteJobBody(session->ctx, "1,2"));
  ASSERT_NE(gone.find("Success"), std::string::npos) << gone;

  // The form still lists the job because the delete went straight to the gateway.
  f.listScheduledData.select(0);
  choose(f.combo_dd, f.combo_month, f.combo_year, f.combo_Times, moment(2, 9, 0));
  f.btn_SaveDateTime.click();
  EXPECT_EQ(session->lastBox(), "Scheduler Not Found!!!");
  // The row changes only when the gateway accepts the move, so the old time stays visible.
  EXPECT_EQ(f.listScheduledData.rows()[0][frmScheduler::kDeliveryColumn], shown(tomorrow));
}

TEST_F(SchedulerGateway, AWrongPasswordShowsItsText) {
  // Changed before the form opens, because opening it is what requests the list.
  session->ctx.state.Password = "wrong";
  frmScheduler& f = openJobs();
  EXPECT_EQ(session->lastBox(), "Invalid Password");
  EXPECT_EQ(f.listScheduledData.rowCount(), 0);
  EXPECT_FALSE(f.btn_DeleteScheduler.enabled());
}

}  // namespace
}  // namespace vlrs::testing
