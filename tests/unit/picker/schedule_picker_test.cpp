/*
 * Exercises SchedulePicker through small host forms whose combo boxes call back into it, as a
 * user's choices would. Choosing a month or year refills the day list and picks today's day or the
 * first; choosing a day equal to today's selects the next five-minute slot. The tests drive this
 * chain with setListIndex or the picker's own Select methods and read the resulting texts. Time
 * comes from a fixed clock that a test can move after the form is built. The year list has to be
 * filled before a year can be selected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formkit/schedule_picker.h"
#include "ports/clock.h"
#include "shell/context.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

// Readable failures for moments.
static void PrintTo(const LocalDateTime& t, std::ostream* os) {
  *os << FormatDateTime(t, "m/d/yyyy hh:nn:ss");
}

namespace {

// The time defaults to midnight, so At(2012, 6, 18) also stands for a plain date.
LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return LocalDateTime{year, month, day, hour, minute, second};
}

// A form as the send and scheduled-jobs forms carry the picker: four editable combos whose handlers
// keep their names and delegate to the picker.
class PickerForm : public ui::Form {
 public:
  explicit PickerForm(const Clock& clock) : ui::Form("frmPickerHost"), picker(clock, lists()) {
    // The handlers are set before the lists are filled, so a selection made by filling would run
    // them and show up in dayClicks.
    combo_dd.onClick = [this] { combo_dd_Click(); };
    combo_month.onClick = [this] { combo_month_Click(); };
    combo_year.onClick = [this] { combo_year_Click(); };
    picker.ShowDesignTexts();
    picker.FillMonthList();
    picker.FillTimeList();
  }
  void combo_dd_Click() {
    // Counts the runs of the day handler, which lets a test tell a list that was only filled from
    // one where something was selected.
    ++dayClicks;
    picker.DayChosen();
  }
  void combo_month_Click() { picker.MonthChosen(); }
  void combo_year_Click() { picker.YearChosen(); }

  // The load of the send form: the current year and five more, then the first year and this month.
  void LoadLikeSendForm() {
    // The arguments are the first year and the number of years: 2012 and 6 give 2012 to 2017.
    picker.FillYearList(picker.Now().year, 6);
    picker.SelectFirstYearAndCurrentMonth();
  }

  ui::ComboBox combo_dd{*this, "combo_dd"};
  ui::ComboBox combo_month{*this, "combo_month"};
  ui::ComboBox combo_year{*this, "combo_year"};
  ui::ComboBox combo_Times{*this, "combo_Times"};
  // Declared after the four combos because members are built in this order, and lists() hands the
  // picker references to them.
  SchedulePicker picker;
  int dayClicks = 0;

 private:
  // The time list goes in as a pointer because it is optional; the date-only form further down
  // leaves it out.
  SchedulePicker::Lists lists() { return {combo_dd, combo_month, combo_year, &combo_Times}; }
};

class SchedulePickerTest : public ::testing::Test {
 protected:
  // Replaces the form, so a reference from an earlier call is no longer valid. The clock is set
  // first and keeps its place in the fixture, which lets a test move it later under the same form.
  PickerForm& FormAt(const LocalDateTime& now) {
    clock_.set(now);
    form_ = std::make_unique<PickerForm>(clock_);
    return *form_;
  }
  // Declared before form_ and so destroyed after it; the form's picker still refers to this clock.
  FixedClock clock_{At(2012, 6, 18, 10, 2)};
  std::unique_ptr<PickerForm> form_;
};

// ---- Lists

TEST(TimeSlots, FiveMinuteSlotsOfADayInDayOrder) {
  FixedClock clock{At(2012, 6, 18)};
  PickerForm form{clock};
  const auto& times = form.combo_Times.items();
  // 24 hours of 12 slots each. A slot's index is its minute of the day divided by 5, so 1:00 PM,
  // minute 780, is at 156.
  ASSERT_EQ(times.size(), 288u);
  EXPECT_EQ(times.front(), "12:00 AM");
  EXPECT_EQ(times[1], "12:05 AM");
  EXPECT_EQ(times[11], "12:55 AM");
  EXPECT_EQ(times[12], "1:00 AM");
  EXPECT_EQ(times[143], "11:55 AM");
  EXPECT_EQ(times[144], "12:00 PM");
  EXPECT_EQ(times[156], "1:00 PM");
  EXPECT_EQ(times.back(), "11:55 PM");
  for (int slot = 0; slot < kTimeSlotCount; ++slot) {
    // Reading each text back has to give the minute it was made from, which ties the formatter and
    // the parser together.
    EXPECT_EQ(ParseTimeOfDay(times[static_cast<std::size_t>(slot)]), slot * 5) << times[slot];
  }
  EXPECT_EQ(form.combo_Times.text(), "Send Time") << "the design-time text stays until a selection";
}

TEST(MonthList, TwelveEnglishMonthNames) {
  FixedClock clock{At(2012, 6, 18)};
  PickerForm form{clock};
  ASSERT_EQ(form.combo_month.listCount(), 12);
  EXPECT_EQ(form.combo_month.item(0), "January");
  EXPECT_EQ(form.combo_month.item(8), "September");
  EXPECT_EQ(form.combo_month.item(11), "December");
  // Filling a list selects nothing, so the design-time texts still show. For the month and year
  // these are the control names, for the day it is "DD".
  EXPECT_EQ(form.combo_month.text(), "combo_month");
  EXPECT_EQ(form.combo_dd.text(), "DD");
  EXPECT_EQ(form.combo_year.text(), "combo_year");
}

TEST_F(SchedulePickerTest, YearListHoldsTheGivenRunOfYears) {
  PickerForm& f = FormAt(At(2010, 12, 31, 9, 0));
  f.picker.FillYearList(2010, 6);
  EXPECT_EQ(f.combo_year.items(), (std::vector<std::string>{"2010", "2011", "2012", "2013", "2014", "2015"}));
  f.picker.FillYearList(2003, 8);  // refilled, not appended
  EXPECT_EQ(f.combo_year.listCount(), 8);
  EXPECT_EQ(f.combo_year.item(7), "2010");
  EXPECT_EQ(f.dayClicks, 0) << "filling selects nothing";
}

// ---- Days of a month

struct FebruaryCase {
  int year;
  int days;
};

class FebruaryTest : public ::testing::TestWithParam<FebruaryCase> {};

TEST_P(FebruaryTest, ChoosingFebruaryOfTheYearFillsItsDays) {
  const FebruaryCase c = GetParam();
  FixedClock clock{At(c.year, 6, 18, 10, 0)};
  PickerForm form{clock};
  form.LoadLikeSendForm();
  ASSERT_EQ(form.combo_year.text(), std::to_string(c.year));
  // List indexes start at 0. Setting one runs the combo's onClick, and through it the picker's
  // MonthChosen, which fills the days.
  form.combo_month.setListIndex(1);  // February
  EXPECT_EQ(form.combo_dd.listCount(), c.days);
  EXPECT_EQ(form.combo_dd.items().back(), std::to_string(c.days));
  // The day list and IsLeapYear have to agree on the same year.
  EXPECT_EQ(SchedulePicker::IsLeapYear(static_cast<std::int16_t>(c.year)), c.days == 29);
}

// 2000 is a leap year because 400 divides it, while 2100 is divisible by 100 only and has 28 days.
INSTANTIATE_TEST_SUITE_P(LeapYears, FebruaryTest,
                         ::testing::Values(FebruaryCase{2000, 29}, FebruaryCase{2012, 29},
                                           FebruaryCase{2016, 29}, FebruaryCase{2100, 28},
                                           FebruaryCase{2013, 28}));

TEST(DaysInListMonth, ThirtyOrThirtyOneAndThirtyOutsideTheYear) {
  EXPECT_EQ(DaysInListMonth(2012, 4), 30);
  EXPECT_EQ(DaysInListMonth(2012, 12), 31);
  EXPECT_EQ(DaysInListMonth(2012, 7), 31);
  EXPECT_EQ(DaysInListMonth(2012, 9), 30);
  // Months outside 1 to 12 give 30 days and no error, so a caller gets no sign that the month was
  // wrong.
  EXPECT_EQ(DaysInListMonth(2012, 0), 30);
  EXPECT_EQ(DaysInListMonth(2012, 13), 30);
}

TEST_F(SchedulePickerTest, AprilHasThirtyDaysAndDecemberThirtyOne) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_month.setListIndex(3);
  EXPECT_EQ(f.combo_dd.listCount(), 30);
  f.combo_month.setListIndex(11);
  EXPECT_EQ(f.combo_dd.listCount(), 31);
  // December is not the clock's month, so the first day is selected.
  EXPECT_EQ(f.combo_dd.text(), "1");
}

// ---- Preselection of today and of the next slot

TEST_F(SchedulePickerTest, LoadShowsTodayAndTheNextSlot) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  EXPECT_EQ(f.combo_year.text(), "2012");
  EXPECT_EQ(f.combo_month.text(), "June");
  EXPECT_EQ(f.combo_dd.listCount(), 30);
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.text(), "10:05 AM");
}

TEST_F(SchedulePickerTest, OtherMonthsAndYearsSelectTheFirstDay) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_month.setListIndex(6);  // July
  EXPECT_EQ(f.combo_dd.text(), "1");
  f.combo_month.setListIndex(5);  // back to June
  EXPECT_EQ(f.combo_dd.text(), "18");
  // The month still matches the clock but the year does not, so this is not today's month and the
  // day falls back to 1.
  f.combo_year.setListIndex(1);  // 2013, June
  EXPECT_EQ(f.combo_dd.text(), "1");
  f.combo_year.setListIndex(0);
  EXPECT_EQ(f.combo_dd.text(), "18");
}

struct SlotCase {
  LocalDateTime now;
  const char* expected;  // nullptr: the selection stays as it was
};

class NextSlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(NextSlotTest, ChoosingTodaySelectsTheFirstSlotLaterThanNow) {
  const SlotCase c = GetParam();
  FixedClock clock{c.now};
  PickerForm form{clock};
  form.picker.FillYearList(c.now.year, 6);
  // Index 180 is minute 900, or 3:00 PM. Starting from a known choice shows whether the picker
  // moved the time or left it alone.
  form.combo_Times.setListIndex(180);  // "3:00 PM", chosen before
  form.picker.SelectFirstYearAndCurrentMonth();
  ASSERT_EQ(form.combo_dd.text(), std::to_string(c.now.day));
  EXPECT_EQ(form.combo_Times.text(), c.expected != nullptr ? c.expected : "3:00 PM");
}

// Seconds do not count towards the slot: 10:04:59 still gets 10:05, while 10:05:30 already needs
// 10:10. From 11:55 PM on no later slot exists in the list, and the earlier choice stays.
INSTANTIATE_TEST_SUITE_P(Clock, NextSlotTest,
                         ::testing::Values(SlotCase{At(2012, 6, 18, 10, 2), "10:05 AM"},
                                           SlotCase{At(2012, 6, 18, 10, 5, 30),
                                                    "10:10 AM"},  // an equal slot is not later
                                           SlotCase{At(2012, 6, 18, 10, 4, 59), "10:05 AM"},
                                           SlotCase{At(2012, 6, 18, 0, 0, 0), "12:05 AM"},
                                           SlotCase{At(2012, 6, 18, 11, 57), "12:00 PM"},
                                           SlotCase{At(2012, 6, 18, 23, 54, 59), "11:55 PM"},
                                           SlotCase{At(2012, 6, 18, 23, 55, 0), nullptr},
                                           SlotCase{At(2012, 6, 18, 23, 57), nullptr}));

TEST_F(SchedulePickerTest, TodaysDayOfAnotherMonthAlsoPreselectsTheSlot) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.picker.FillYearList(2012, 6);
  f.combo_year.setListIndex(2);   // 2014
  f.combo_month.setListIndex(8);  // September: day 1, no slot
  ASSERT_EQ(f.combo_dd.text(), "1");
  EXPECT_EQ(f.combo_Times.text(), "Send Time");
  // Index 17 is day 18, the same day number as the clock's. The slot is set although the list
  // shows September 2014 and the clock says June 2012.
  f.combo_dd.setListIndex(17);  // the 18th: month and year are not compared
  EXPECT_EQ(f.combo_Times.text(), "10:05 AM");
}

TEST_F(SchedulePickerTest, OtherDaysLeaveTheTimeAlone) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_Times.setListIndex(0);
  // Index 16 is day 17, which is not today's number, so the chosen midnight slot is kept.
  f.combo_dd.setListIndex(16);
  EXPECT_EQ(f.combo_Times.text(), "12:00 AM");
}

TEST_F(SchedulePickerTest, AYearBeforeAnyMonthLeavesTheDays) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.picker.FillYearList(2012, 6);
  // Without a chosen month the year handler has nothing to fill, so the day list stays empty and
  // no day handler runs.
  f.combo_year.setListIndex(1);
  EXPECT_EQ(f.combo_dd.listCount(), 0);
  EXPECT_EQ(f.combo_dd.text(), "DD");
  EXPECT_EQ(f.dayClicks, 0);
}

TEST_F(SchedulePickerTest, AChangedYearRefillsTheChosenMonth) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_month.setListIndex(1);  // February 2012
  ASSERT_EQ(f.combo_dd.listCount(), 29);
  // The 29 days of February 2012 must not remain for 2013, or the 29th could be picked in a year
  // that lacks it.
  f.combo_year.setListIndex(1);  // 2013
  EXPECT_EQ(f.combo_dd.listCount(), 28);
  EXPECT_EQ(f.combo_dd.text(), "1");
}

TEST_F(SchedulePickerTest, AYearTextThatIsNoWholeNumberRefillsNothing) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_year.setText("20x3");
  // The month handler does run, but without a usable year it leaves the old days in place.
  // February is selected while the list still holds 30 entries.
  f.combo_month.setListIndex(1);
  EXPECT_EQ(f.combo_dd.listCount(), 30) << "still June's days";
  f.combo_year.setText("");
  f.combo_month.setListIndex(2);
  EXPECT_EQ(f.combo_dd.listCount(), 30);
}

// ---- Selections from code

TEST_F(SchedulePickerTest, ResetRunsTheRulesAgainEvenWhenNothingMoved) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  f.combo_dd.setListIndex(4);
  f.combo_Times.setListIndex(12);
  // No index changes here, so a picker relying on change events alone would leave day 5 and 1:00
  // AM showing. The rules have to run even when the selection is already right.
  f.picker.SelectFirstYearAndCurrentMonth();  // year and month already shown
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.text(), "10:05 AM");

  f.combo_year.setListIndex(3);
  f.combo_month.setListIndex(2);
  f.combo_Times.setListIndex(180);
  // The picker asks the clock again at each reset: 11:31 now leads to 11:35, where the form was
  // built at 10:02.
  clock_.set(At(2012, 6, 18, 11, 31));
  f.picker.SelectFirstYearAndCurrentMonth();
  EXPECT_EQ(f.combo_year.text(), "2012");
  EXPECT_EQ(f.combo_month.text(), "June");
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.text(), "11:35 AM");
}

TEST_F(SchedulePickerTest, ShowMomentEndsOnTheMomentsSlot) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  // The slot is rounded up, 22:32 to 22:35. The day list has to be that of February 2013 before
  // day 28 is selected.
  f.picker.ShowMoment(At(2013, 2, 28, 22, 32));
  EXPECT_EQ(f.combo_year.text(), "2013");
  EXPECT_EQ(f.combo_month.text(), "February");
  EXPECT_EQ(f.combo_dd.listCount(), 28);
  EXPECT_EQ(f.combo_dd.text(), "28");
  EXPECT_EQ(f.combo_Times.text(), "10:35 PM") << "the first slot at or after the moment";

  // Today, earlier than now: the day rule picks the next slot, then the moment's own slot wins.
  f.picker.ShowMoment(At(2012, 6, 18, 9, 0));
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.text(), "9:00 AM");
}

TEST_F(SchedulePickerTest, SelectionsWithoutAMatchingEntryChangeNothing) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  f.LoadLikeSendForm();
  // The list ends at 2017. Each of these calls returns false and has to leave all four lists as
  // they were.
  EXPECT_FALSE(f.picker.SelectYear(2030));
  EXPECT_FALSE(f.picker.SelectMonth(13));
  EXPECT_FALSE(f.picker.SelectDay(31));
  // Minute 1436 is one past the last slot, 11:55 PM at minute 1435, and the search does not wrap
  // round to midnight.
  EXPECT_FALSE(f.picker.SelectFirstSlotAtOrAfter(23 * 60 + 56));
  EXPECT_EQ(f.combo_year.text(), "2012");
  EXPECT_EQ(f.combo_month.text(), "June");
  EXPECT_EQ(f.combo_dd.text(), "18");
  EXPECT_EQ(f.combo_Times.text(), "10:05 AM");
}

// ---- The chosen moment

struct MomentCase {
  const char* month;
  const char* day;
  const char* year;
  const char* time;
  std::optional<LocalDateTime> expected;
};

class MomentTest : public ::testing::TestWithParam<MomentCase> {};

// The combos can be edited by hand, so any text may arrive here. One bad part gives no moment at
// all; the others are not used to guess it.
TEST_P(MomentTest, TextsFormAMomentOnlyWhenEveryPartIsValid) {
  const MomentCase c = GetParam();
  EXPECT_EQ(MomentFromTexts(c.month, c.day, c.year, c.time), c.expected)
      << c.month << " " << c.day << " " << c.year << " " << c.time;
}

// A valid time need not lie on a five-minute slot, as 10:07 AM shows. The day is checked against
// its month and year, so February 29 passes for 2012 and fails for 2013.
INSTANTIATE_TEST_SUITE_P(
    Texts, MomentTest,
    ::testing::Values(MomentCase{"June", "18", "2012", "10:05 AM", At(2012, 6, 18, 10, 5)},
                      MomentCase{"June", "18", "2012", "12:00 AM", At(2012, 6, 18, 0, 0)},
                      MomentCase{"June", "18", "2012", "12:00 PM", At(2012, 6, 18, 12, 0)},
                      MomentCase{"December", "31", "2012", "11:55 PM", At(2012, 12, 31, 23, 55)},
                      MomentCase{"February", "29", "2012", "1:30 PM", At(2012, 2, 29, 13, 30)},
                      MomentCase{"June", "18", "2012", "10:07 AM", At(2012, 6, 18, 10, 7)},  // typed
                      MomentCase{"June", "DD", "2012", "10:05 AM", std::nullopt},
                      MomentCase{"June", "18", "2012", "Send Time", std::nullopt},
                      MomentCase{"April", "31", "2012", "10:05 AM", std::nullopt},
                      MomentCase{"February", "29", "2013", "10:05 AM", std::nullopt},
                      MomentCase{"combo_month", "18", "2012", "10:05 AM", std::nullopt},
                      MomentCase{"June", "18", "combo_year", "10:05 AM", std::nullopt},
                      MomentCase{"June", "18", "2012", "abc", std::nullopt},
                      MomentCase{"June", "18", "2012", "13:00 PM", std::nullopt},
                      MomentCase{"June", "18", "2012", "10:61 AM", std::nullopt},
                      MomentCase{"June", "18", "2012", "", std::nullopt},
                      MomentCase{"", "", "", "", std::nullopt}));

TEST_F(SchedulePickerTest, ChosenMomentReadsTheFourLists) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2));
  EXPECT_EQ(f.picker.ChosenMoment(), std::nullopt) << "design-time texts are no moment";
  f.LoadLikeSendForm();
  EXPECT_EQ(f.picker.ChosenMoment(), At(2012, 6, 18, 10, 5));
  // The date alone comes back with its time at midnight.
  EXPECT_EQ(f.picker.ChosenDate(), At(2012, 6, 18));
  // setText bypasses the list, so a day June does not have can be entered; it is caught when the
  // moment is read.
  f.combo_dd.setText("31");  // typed into June
  EXPECT_EQ(f.picker.ChosenMoment(), std::nullopt);
}

TEST_F(SchedulePickerTest, MinutesFromNowCountMinuteBoundaries) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 30, 45));
  // The clock's 45 seconds are ignored: from 10:30 to 12:05 is 95 minutes. In the same way 10:31
  // counts as 1, though only 15 seconds remain.
  EXPECT_EQ(f.picker.MinutesFromNow(At(2012, 6, 18, 12, 5)), 95);
  EXPECT_EQ(f.picker.MinutesFromNow(At(2012, 6, 18, 10, 31)), 1);
  EXPECT_EQ(f.picker.MinutesFromNow(At(2012, 6, 19, 10, 30)), 24 * 60);
  EXPECT_LE(f.picker.MinutesFromNow(At(2012, 6, 18, 10, 30)), 0);
}

TEST_F(SchedulePickerTest, TheNextSlotIsAtMostFiveMinutesAway) {
  PickerForm& f = FormAt(At(2012, 6, 18, 10, 2, 59));
  f.LoadLikeSendForm();
  const auto moment = f.picker.ChosenMoment();
  ASSERT_TRUE(moment.has_value());
  // From 10:02:59 the next slot is 10:05, and by minute boundaries that is 3 away.
  EXPECT_EQ(f.picker.MinutesFromNow(*moment), 3);
}

TEST_F(SchedulePickerTest, ClockCheckRefusesYearsBefore2009) {
  PickerForm& f = FormAt(At(2008, 12, 31, 23, 59, 59));
  EXPECT_FALSE(f.picker.ClockAllowsSchedule());
  // The same form is asked again after the clock moves one second on, so the answer must not be
  // kept from the first call.
  clock_.set(At(2009, 1, 1));
  EXPECT_TRUE(f.picker.ClockAllowsSchedule());
}

// ---- The delivery-report form: date lists only, drop-down lists, no day handler.

class DateOnlyForm : public ui::Form {
 public:
  explicit DateOnlyForm(const Context& ctx)
      : ui::Form("frmDateOnly"), picker(ctx, {cmbFromDateDay, cmbFromDateMonth, cmbFromDateYear}) {
    // Only month and year call back. The day combo has no handler, so selecting a day triggers
    // nothing further.
    cmbFromDateMonth.onClick = [this] { picker.MonthChosen(); };
    cmbFromDateYear.onClick = [this] { picker.YearChosen(); };
    picker.ShowDesignTexts();
    picker.FillMonthList();
  }
  ui::ComboBox cmbFromDateDay{*this, "cmbFromDateDay", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbFromDateMonth{*this, "cmbFromDateMonth", ui::ComboBox::Style::DropDownList};
  ui::ComboBox cmbFromDateYear{*this, "cmbFromDateYear", ui::ComboBox::Style::DropDownList};
  // Declared after the three combos it refers to, since members are built in this order.
  SchedulePicker picker;
};

TEST(DateOnlyPicker, FillsDaysFromMonthAndYearAndFollowsTheContextClock) {
  Context ctx;
  ctx.setClock(std::make_unique<FixedClock>(At(2010, 3, 7, 10, 0)));
  DateOnlyForm form{ctx};
  EXPECT_EQ(form.cmbFromDateDay.text(), "") << "drop-down lists carry no design-time text";

  const int now = form.picker.Now().year;
  // Both end years count: 2010 - 2003 + 1 gives 8 entries, with 2010 at the last index.
  form.picker.FillYearList(2003, now - 2003 + 1);
  form.cmbFromDateYear.setListIndex(form.cmbFromDateYear.listCount() - 1);
  EXPECT_EQ(form.cmbFromDateDay.listCount(), 0) << "no month chosen yet";
  // Selecting the month also runs its rules: March 2010 is the clock's month, so the 31 days are
  // filled and the 7th is chosen.
  form.picker.SelectMonth(3);
  EXPECT_EQ(form.cmbFromDateDay.listCount(), 31);
  EXPECT_EQ(form.cmbFromDateDay.text(), "7");
  EXPECT_EQ(form.picker.ChosenDate(), At(2010, 3, 7));
  EXPECT_EQ(form.picker.ChosenMoment(), std::nullopt) << "no time list";
  form.picker.DayChosen();  // no time list: nothing to do

  form.cmbFromDateYear.setListIndex(0);  // 2003
  EXPECT_EQ(form.cmbFromDateDay.text(), "1");

  // A clock put in later is the one the picker reads.
  ctx.setClock(std::make_unique<FixedClock>(At(2003, 3, 20, 10, 0)));
  // March is already shown, yet the day moves from 1 to 20. The month rules run again and compare
  // with the new clock, whose year 2003 matches the year selected above.
  form.picker.SelectMonth(3);
  EXPECT_EQ(form.cmbFromDateDay.text(), "20");
}

}  // namespace
}  // namespace vlrs
