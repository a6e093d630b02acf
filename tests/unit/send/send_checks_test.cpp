/*
 * Checks what a press on Send does: which input is refused, in which order and with which box, and
 * what reaches the engine when all is accepted. readyForm() builds a form that would be sent as it
 * stands, each test then spoils or changes some part of it, and the recording engine shows whether
 * a call was made and with which schedule or filter. The order of the checks matters, since one
 * press reports just its first failure: the workbook comes before the sender ID, and the rows
 * before the message. The last tests pass a SendInputs to Send() directly, without pressing the
 * button.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "send_form_fixture.h"

namespace vlrs::testing {
namespace {

// Carries sender IDs and no templates. The entries are mixed case on purpose, so that the cases
// can tell an exact match from one that ignores letter case.
constexpr std::string_view kSenderReply = "|SenderIDs_Data|Alpha|sid|Beta|sid|";

// A form ready to send: sender IDs Alpha and Beta, rows 2 to 5, a message and an engine that records.
class SendChecksTest : public SendFormTest {
 public:
  frmSendSMS& readyForm() {
    // Reply and engine are put in place before form(), because the template page is requested
    // during the load and the form cannot be constructed without an engine.
    http->queueReply(kTemplatePage, std::string(kSenderReply));
    installEngine();
    frmSendSMS& f = form();
    f.txtStartRow.setText("2");
    f.txtEndRow.setText("5");
    f.txtMsg.setText("Dear #B#");
    // Drops whatever was shown so far, so the tests can count the boxes of the press alone.
    ui->clearBoxes();
    return f;
  }
  // A fixed schedule for 18 December 2026 at the given slot, titled "Monthly dues".
  void chooseFixedSchedule(frmSendSMS& f, const char* slot) {
    // Year, month and day keep what the load chose, which is today; only the title and the time
    // slot are set here. The fixed tab is the one in view once the scheduler is switched on.
    f.chkSetScheduler.setValue(1);
    f.txt_SchedulerName.setText("Monthly dues");
    // The slot must be spelled as in the list, for example "12:05 PM" or "1:35 PM" without a
    // leading zero.
    f.combo_Times.setListIndex(f.combo_Times.find(slot));
  }
};

// One press of Send on a ready form after a single change. A case that expects a box must match
// its text exactly.
struct CheckCase {
  const char* label;
  // Gets the fixture as well as the form, because some cases have to move the clock or queue the
  // answer to the confirmation.
  std::function<void(frmSendSMS&, SendChecksTest&)> setup;
  std::string message;  // empty: accepted and dispatched
  // Name of the control that must hold the focus after the press; null leaves the focus unchecked.
  const char* focus = nullptr;
};

class SendCheckCases : public SendChecksTest, public ::testing::WithParamInterface<CheckCase> {};

// Writes both rows at once, so a case states the full pair and does not lean on the 2 and 5 of
// readyForm().
void SetRows(frmSendSMS& f, const char* start, const char* end) {
  f.txtStartRow.setText(start);
  f.txtEndRow.setText(end);
}

TEST_P(SendCheckCases, RefusesTheFirstFailedCheck) {
  const CheckCase& c = GetParam();
  frmSendSMS& f = readyForm();
  c.setup(f, *this);
  f.cmdSend.click();
  if (c.message.empty()) {
    // An accepted press reaches the engine exactly once.
    EXPECT_EQ(engine->calls.size(), 1u);
    for (const auto& box : ui->boxes()) {
      EXPECT_NE(box.buttons, ui::Buttons::OK) << box.text;  // only the confirmation of a schedule
    }
  } else {
    EXPECT_TRUE(engine->calls.empty());
    // Exactly one box: the first failed check ends the press, so a second fault in the same input
    // stays unreported until the next one.
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, c.message);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  }
  if (c.focus != nullptr) {
    // Must stop the test when nothing has the focus, since the next line goes through the pointer.
    ASSERT_NE(f.focused(), nullptr);
    EXPECT_EQ(f.focused()->name(), c.focus);
  }
}

// Leaves the ready form as it is, which proves that the starting point of the other cases is
// itself accepted.
auto Noop = [](frmSendSMS&, SendChecksTest&) {};

// The cases follow the groups of checks: sender ID, rows, message, schedule. Most groups hold
// values on both sides of a border, such as row 0 against row 3, or end 4 against start 5. Titles
// that are too short are missing here because their box has another icon and title than the ones
// this table expects; they have tests of their own below.
INSTANTIATE_TEST_SUITE_P(Checks, SendCheckCases,
                         ::testing::Values(CheckCase{"all_given", Noop, ""},
                                           // Sender IDs: only a whole entry of the account's list or
                                           // "VuzaDOZ", letter case exact.
                                           CheckCase{"sender_alpha",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.Combo_SenderID.setText("Alpha");
                                                     },
                                                     ""},
                                           CheckCase{"sender_beta",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       // Picked from the list rather than typed, so both
                                                       // ways of filling the box are covered.
                                                       f.Combo_SenderID.setListIndex(1);
                                                     },
                                                     ""},
                                           CheckCase{"sender_default",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.Combo_SenderID.setText("VuzaDOZ");
                                                     },
                                                     ""},
                                           CheckCase{"sender_piece",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       // "Alp" is the beginning of a valid entry. A plain
                                                       // text search in the joined list would find it, so
                                                       // the check has to compare whole entries.
                                                       f.Combo_SenderID.setText("Alp");
                                                     },
                                                     "Invalid SenderID!!!"},
                                           CheckCase{"sender_empty",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       // Empty text would be found in any list by a text
                                                       // search, so it needs its own case.
                                                       f.Combo_SenderID.setText("");
                                                     },
                                                     "Invalid SenderID!!!"},
                                           CheckCase{"sender_lower_case",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.Combo_SenderID.setText("alpha");
                                                     },
                                                     "Invalid SenderID!!!"},
                                           CheckCase{"sender_two_entries",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       // The joined list contains "Alpha,Beta" as a run of
                                                       // text, yet it is no single entry and has to be
                                                       // refused.
                                                       f.Combo_SenderID.setText("Alpha,Beta");
                                                     },
                                                     "Invalid SenderID!!!"},
                                           CheckCase{"sender_default_piece",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       // The whole-entry rule holds for the default sender
                                                       // too, which is not among the IDs of the reply.
                                                       f.Combo_SenderID.setText("Vuza");
                                                     },
                                                     "Invalid SenderID!!!"},
                                           // Rows.
                                           CheckCase{
                                               "start_empty",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "   ", "5"); },
                                               "Please enter start row", "txtStartRow"},
                                           CheckCase{
                                               "start_not_numeric",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "abc", "5"); },
                                               "Start row should be numeric only", "txtStartRow"},
                                           CheckCase{
                                               "start_zero",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "0", "5"); },
                                               "Start row should be greater than zero", "txtStartRow"},
                                           CheckCase{
                                               "start_negative",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "-3", "5"); },
                                               "Start row should be greater than zero", "txtStartRow"},
                                           CheckCase{
                                               "end_empty",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "2", ""); },
                                               "Please enter end row", "txtEndRow"},
                                           CheckCase{
                                               "end_not_numeric",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "2", "5x"); },
                                               "End row should be numeric only", "txtEndRow"},
                                           CheckCase{
                                               "end_zero",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "2", "0"); },
                                               "End row should be greater than zero", "txtEndRow"},
                                           CheckCase{
                                               "start_after_end",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "5", "4"); },
                                               "End row should be greater than Start row", "txtEndRow"},
                                           CheckCase{
                                               "one_row_with_blanks",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, " 3 ", "3"); },
                                               ""},
                                           // Halves round to the even neighbour: 2.5 is 2, 3.5 is 4.
                                           CheckCase{
                                               "halves_equal",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "2.5", "2"); },
                                               ""},
                                           CheckCase{
                                               "halves_after",
                                               [](frmSendSMS& f, SendChecksTest&) { SetRows(f, "3.5", "3"); },
                                               "End row should be greater than Start row", "txtEndRow"},
                                           CheckCase{"ranges_not_checked_here",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       SetRows(f, "", "");
                                                       // With the list of ranges chosen, start and end row
                                                       // are not read, so two empty boxes do not stop the
                                                       // send. Even the empty list of ranges gets past
                                                       // these checks and on to the engine.
                                                       f.optRows.setValue(true);
                                                     },
                                                     ""},
                                           // Message.
                                           CheckCase{"message_blanks",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.txtMsg.setText("    ");
                                                     },
                                                     "Please enter message", "txtMsg"},
                                           CheckCase{"rows_before_message",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.txtMsg.setText("");
                                                       // Message and start row are both missing, and the
                                                       // box about the row shows which check runs first.
                                                       SetRows(f, "", "5");
                                                     },
                                                     "Please enter start row", "txtStartRow"},
                                           // Fixed schedule (the clock reads 10:02 on 18 December 2026).
                                           CheckCase{"schedule_title_six",
                                                     [](frmSendSMS& f, SendChecksTest& t) {
                                                       t.chooseFixedSchedule(f, "12:05 PM");
                                                       // Six characters is the shortest title accepted;
                                                       // "Abcde" is refused in a test further down.
                                                       f.txt_SchedulerName.setText("Abcdef");
                                                       // A fixed schedule asks for confirmation before
                                                       // anything is sent, so the answer must be waiting
                                                       // when the button is pressed.
                                                       t.ui->queueAnswer(ui::Answer::Yes);
                                                     },
                                                     ""},
                                           CheckCase{"schedule_clock_2008",
                                                     [](frmSendSMS& f, SendChecksTest& t) {
                                                       t.chooseFixedSchedule(f, "12:05 PM");
                                                       // Set back after the date was chosen, so the lists
                                                       // still say 2026. That moment is later than the 2008
                                                       // clock and would pass the comparison; only the
                                                       // check of the clock itself can refuse it.
                                                       t.clock->set(At(2008, 12, 18, 10, 2, 0));
                                                     },
                                                     "Please Correct Your System Clock And Submit Again."},
                                           CheckCase{"schedule_time_typed",
                                                     [](frmSendSMS& f, SendChecksTest& t) {
                                                       t.chooseFixedSchedule(f, "12:05 PM");
                                                       // Text that is no time cannot form a moment, and it
                                                       // is answered with the same box as a moment in the
                                                       // past. The box quotes the current clock, not the
                                                       // input.
                                                       f.combo_Times.setText("Send Time");
                                                     },
                                                     "Please Select Date & Time Greater Than '2026 December "
                                                     "18 10:02:00 AM'"},
                                           CheckCase{"schedule_day_typed",
                                                     [](frmSendSMS& f, SendChecksTest& t) {
                                                       t.chooseFixedSchedule(f, "12:05 PM");
                                                       // Day 32 exists in no month, so this takes the same
                                                       // way as a time that cannot be read.
                                                       f.combo_dd.setText("32");
                                                     },
                                                     "Please Select Date & Time Greater Than '2026 December "
                                                     "18 10:02:00 AM'"},
                                           CheckCase{"schedule_now_is_not_later",
                                                     [](frmSendSMS& f, SendChecksTest& t) {
                                                       t.chooseFixedSchedule(f, "10:00 AM");
                                                       // Clock and slot are now the same to the second. The
                                                       // moment must be strictly later than now, so
                                                       // equality is refused.
                                                       t.clock->set(At(2026, 12, 18, 10, 0, 0));
                                                     },
                                                     "Please Select Date & Time Greater Than '2026 December "
                                                     "18 10:00:00 AM'"},
                                           CheckCase{"dynamic_schedule_needs_no_title",
                                                     [](frmSendSMS& f, SendChecksTest&) {
                                                       f.chkSetScheduler.setValue(1);
                                                       // On the dynamic tab there is no title to check and
                                                       // no confirmation: the press goes straight to the
                                                       // engine although the title box was never filled.
                                                       f.TabStrip_Scheduler.select(1);
                                                     },
                                                     ""}),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(SendChecksTest, StartRowOfBlanksIsEmptied) {
  frmSendSMS& f = readyForm();
  SetRows(f, "   ", "5");
  f.txtMsg.setText("   ");
  f.cmdSend_Click();
  // The blanks are trimmed in the control itself, not just for the comparison. The message is
  // still untouched at this point, because the press ended at the start row.
  EXPECT_EQ(f.txtStartRow.text(), "");
  // Valid rows let the second press get as far as the message, which is then trimmed in the same
  // manner.
  SetRows(f, "2", "5");
  f.cmdSend_Click();
  EXPECT_EQ(f.txtMsg.text(), "");
  EXPECT_EQ(ui->lastBox().text, "Please enter message");
}

TEST_F(SendChecksTest, NoWorkbookComesFirst) {
  frmSendSMS& f = readyForm();
  // The sender is invalid as well, so the box about the workbook proves that this check comes
  // before the one for the sender.
  f.Combo_SenderID.setText("nobody");
  app->closeAll();
  f.cmdSend_Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Work book does not exit. Please check");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(SendChecksTest, WithoutTheApplicationThereIsNoWorkbook) {
  installEngine();
  // Created without ExcelObj, so the form has no application to ask. The press reports that in the
  // same words as an application without open workbooks.
  frmSendSMS f(ctx, engineHandle);
  f.load();
  f.cmdSend_Click();
  EXPECT_EQ(ui->lastBox().text, "Work book does not exit. Please check");
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(SendChecksTest, ARefusedLoginEndsThePressSilently) {
  frmSendSMS& f = readyForm();
  // Cleared after the load, so the login form is opened by the press on Send and not by the
  // loading of the form.
  ctx.state.IsLoggedIn = false;
  f.cmdSend_Click();
  EXPECT_EQ(ui->modalForms().back(), "frmLogin");
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_TRUE(engine->calls.empty());

  // Now the login succeeds, and the same press carries on to the engine; the user does not have to
  // press Send again.
  ui->onModal("frmLogin", [this](ui::Form&) { ctx.state.IsLoggedIn = true; });
  f.cmdSend_Click();
  EXPECT_EQ(engine->calls.size(), 1u);
}

TEST_F(SendChecksTest, ShortTitleIsRefusedWithAPlainBox) {
  frmSendSMS& f = readyForm();
  chooseFixedSchedule(f, "12:05 PM");
  f.txt_SchedulerName.setText("Abcde");
  f.cmdSend_Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Scheduler Title Should Have Minimum 6 Characters.");
  // This box differs from those of the other checks: no icon, and "VLRS_Excel" as its title.
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::None);
  EXPECT_EQ(ui->lastBox().title, "VLRS_Excel");
  EXPECT_TRUE(f.txt_SchedulerName.hasFocus());
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(SendChecksTest, TitleLengthCountsCharacters) {
  frmSendSMS& f = readyForm();
  chooseFixedSchedule(f, "12:05 PM");
  // Counted in bytes this title would reach the minimum of six, so a refusal shows that characters
  // are counted.
  f.txt_SchedulerName.setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // five characters, ten bytes
  f.cmdSend_Click();
  EXPECT_EQ(ui->lastBox().text, "Scheduler Title Should Have Minimum 6 Characters.");
  EXPECT_TRUE(engine->calls.empty());
}

TEST_F(SendChecksTest, APastMomentResetsTheDateLists) {
  frmSendSMS& f = readyForm();
  chooseFixedSchedule(f, "10:00 AM");
  clock->set(At(2026, 12, 18, 10, 1, 0));
  // Index 2 of the years 2026 to 2031 is 2028, index 2 of the months is March, and index 4 of the
  // days is the 5th.
  f.combo_year.setListIndex(2);
  f.combo_month.setListIndex(2);
  f.combo_dd.setListIndex(4);
  // The clock has to move last: the lists keep the chosen 5 March 2028, 10:00 AM, while now
  // becomes 10:01 of that same day.
  clock->set(At(2028, 3, 5, 10, 1, 0));  // the moment 5 March 2028 10:00 lies a minute in the past
  f.cmdSend_Click();
  EXPECT_EQ(ui->lastBox().text, "Please Select Date & Time Greater Than '2028 March 5 10:01:00 AM'");
  EXPECT_TRUE(engine->calls.empty());
  // After the refusal the year is back at the first entry of its list and the day at 1, so the
  // user has to choose the date again.
  EXPECT_EQ(f.combo_year.text(), "2026");
  EXPECT_EQ(f.combo_month.text(), "March");
  EXPECT_EQ(f.combo_dd.text(), "1");
}

TEST_F(SendChecksTest, ConfirmedScheduleRecordsMinutesAndTitle) {
  frmSendSMS& f = readyForm();
  chooseFixedSchedule(f, "12:05 PM");
  // Seconds are set on purpose. From 10:30:45 to 12:05 there are 94 minutes and 15 seconds, yet 95
  // is expected: 12:05 less 10:30, not the elapsed time cut down to whole minutes.
  clock->set(At(2026, 12, 18, 10, 30, 45));
  ui->queueAnswer(ui::Answer::Yes);
  f.cmdSend_Click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text,
            "Are You Sure You Want To Set Scheculer On \n'Friday 18 December 2026 12:05 PM'");
  EXPECT_EQ(ui->lastBox().buttons, ui::Buttons::YesNo);
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_EQ(engine->calls[0].scheduleMinutes, "95");
  EXPECT_EQ(engine->calls[0].scheduleTitle, "Monthly dues");
  // No formula was set, so the send takes the unfiltered way.
  EXPECT_FALSE(engine->calls[0].filtered);
}

TEST_F(SendChecksTest, ConfirmationShowsTwoDigitHoursAndDays) {
  frmSendSMS& f = readyForm();
  f.chkSetScheduler.setValue(1);
  f.txt_SchedulerName.setText("Monthly dues");
  // Index 1 is the year 2027. The month follows after it, and its change puts the day on 1.
  f.combo_year.setListIndex(1);
  f.combo_month.setListIndex(0);  // January 2027: day 1 is chosen
  f.combo_Times.setListIndex(f.combo_Times.find("1:35 PM"));
  ui->queueAnswer(ui::Answer::No);
  f.cmdSend_Click();
  EXPECT_EQ(ui->lastBox().text,
            "Are You Sure You Want To Set Scheculer On \n'Friday 01 January 2027 01:35 PM'");
  // From 18 December 10:02 to 1 January 13:35 there are 14 days, 3 hours and 33 minutes: 20160 +
  // 180 + 33 = 20373. The answer was No, so the minutes are stored before the question is asked.
  EXPECT_EQ(f.ScheduleMinutes, std::to_string(14 * 24 * 60 + 3 * 60 + 33));
}

TEST_F(SendChecksTest, NoOnTheConfirmationSendsNothingAndKeepsTheLists) {
  frmSendSMS& f = readyForm();
  chooseFixedSchedule(f, "12:05 PM");
  f.combo_year.setListIndex(1);
  ui->queueAnswer(ui::Answer::No);
  f.cmdSend_Click();
  EXPECT_TRUE(engine->calls.empty());
  EXPECT_EQ(ui->boxes().size(), 1u);
  // The title, unlike the minutes, is taken over only after a Yes.
  EXPECT_EQ(f.ScheduleTitle, "");
  // A No leaves the chosen date in place, in contrast to a moment in the past, which resets the
  // lists. The user can correct one entry and press Send again.
  EXPECT_EQ(f.combo_year.text(), "2027");
  EXPECT_EQ(f.combo_month.text(), "December");
  EXPECT_EQ(f.combo_Times.text(), "12:05 PM");
}

TEST_F(SendChecksTest, DynamicScheduleStartsFromNowWithoutTitle) {
  frmSendSMS& f = readyForm();
  // Stands for the title of an earlier fixed schedule. It must be cleared, or the engine would
  // receive it with a dynamic one.
  f.ScheduleTitle = "left over";
  f.chkSetScheduler.setValue(1);
  f.TabStrip_Scheduler.select(1);
  // The clock moves after the tab was chosen, so the base time expected below can only have been
  // read during the press.
  clock->set(At(2026, 12, 18, 11, 15, 30));
  f.cmdSend_Click();
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_EQ(engine->calls[0].scheduleTitle, "");
  EXPECT_EQ(engine->calls[0].scheduleBaseTime, At(2026, 12, 18, 11, 15, 30));
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(SendChecksTest, AFilterFormulaRunsTheFilteredSend) {
  frmSendSMS& f = readyForm();
  // A formula that is not empty is what selects the filtered send; the engine gets its text
  // unchanged.
  f.FilterFormula = "#B# like 'Bas%'";
  f.cmdSend_Click();
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_TRUE(engine->calls[0].filtered);
  EXPECT_EQ(engine->calls[0].formula, "#B# like 'Bas%'");
}

TEST_F(SendChecksTest, WithoutAnEngineThereIsNoSendFormToPressSendOn) {
  // The engine is demanded in the constructor, so a missing one shows up at once and not at the
  // first press of Send.
  EXPECT_THROW(frmSendSMS(ctx, nullptr), std::invalid_argument);
  // A context on which no engine was installed cannot create the form either, and it says so with
  // another exception type.
  Context bare;
  EXPECT_THROW(bare.form<frmSendSMS>(), std::logic_error) << "no form that would send nothing in silence";
}

TEST_F(SendChecksTest, RowRangesAreParsedForTheEngines) {
  frmSendSMS& f = form();
  // Ranges are expanded in the order written and repeats are kept: "2-4,3" gives 2, 3, 4 and then
  // 3 again, so row 3 appears twice. Callers must not expect a sorted or unique list.
  EXPECT_EQ(f.ParseRowRanges("2-4,3"), (std::vector<std::int32_t>{2, 3, 4, 3}));
  // A range without an end does not throw and does not give row 7; it yields the single entry 0.
  EXPECT_EQ(f.ParseRowRanges("7-"), (std::vector<std::int32_t>{0}));
}

}  // namespace
}  // namespace vlrs::testing

namespace vlrs::testing {
namespace {

// A front end without the controls (the command line) hands its own inputs to the same checks.
TEST_F(SendChecksTest, SendWithInputsChecksThemAsTheButtonChecksTheControls) {
  frmSendSMS& f = readyForm();
  // Inputs() takes a copy of what the controls hold. Changing the copy leaves the form alone, so
  // start row 0 is refused while the box still shows "2".
  SendInputs refused = f.Inputs();
  refused.startRow = "0";
  const SendOutcome outcome = f.Send(refused);
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Refused);
  EXPECT_EQ(outcome.box, "Start row should be greater than zero");
  // The refusal is both returned in the outcome and shown as a box, so a caller without controls
  // can read the text from the result.
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Start row should be greater than zero"});
  ASSERT_NE(f.focused(), nullptr);
  EXPECT_EQ(f.focused()->name(), "txtStartRow");
  EXPECT_EQ(f.txtStartRow.text(), "2") << "the inputs are not written back to the controls";
  EXPECT_TRUE(engine->calls.empty());

  // Removes the box of the refused send, so that the second half starts without it.
  ui->clearBoxes();
  SendInputs filtered = f.Inputs();
  // The formula travels in the inputs alone. It selects the filtered send just as the form's own
  // filter would, but it does not stay behind for the next press.
  filtered.filter = "#B# like 'A%'";
  filtered.settings.grouped = false;
  f.Send(filtered);
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_TRUE(engine->calls[0].filtered);
  EXPECT_EQ(engine->calls[0].formula, "#B# like 'A%'");
  EXPECT_TRUE(f.FilterFormula.empty()) << "the form's own filter stays as it was";
}

TEST_F(SendChecksTest, AGroupedSendWithInputsLeavesItsHeaderAndFooterOnTheForm) {
  frmSendSMS& f = readyForm();
  SendInputs grouped = f.Inputs();
  grouped.settings.grouped = true;
  grouped.settings.header = "Dear #B#";
  grouped.settings.footer = "Thanks";
  f.Send(grouped);
  ASSERT_EQ(engine->calls.size(), 1u);
  // Header and footer are the exception to inputs staying off the form: a grouped send writes both
  // into their boxes. Closing the form saves what these boxes hold, so the values of such a send
  // can end up in the settings.
  EXPECT_EQ(f.txt_header.text(), "Dear #B#");
  EXPECT_EQ(f.txt_footer.text(), "Thanks");
}

}  // namespace
}  // namespace vlrs::testing
