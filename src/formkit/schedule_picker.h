#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "ports/clock.h"
#include "ui/controls.h"

namespace vlrs {

class Context;

// ---- The rules behind the date and time lists, usable without any list.

// Texts the editable lists show until a first selection.
inline constexpr std::string_view kDayListText = "DD";
inline constexpr std::string_view kMonthListText = "combo_month";
inline constexpr std::string_view kYearListText = "combo_year";
inline constexpr std::string_view kTimeListText = "Send Time";

// A time slot every five minutes of a day: slot 0 is "12:00 AM", slot 287 "11:55 PM".
inline constexpr int kMinutesPerSlot = 5;
inline constexpr int kTimeSlotCount = 24 * 60 / kMinutesPerSlot;  // 288
std::string TimeSlotText(int slot);

// A schedule is refused while the clock shows a year before this one.
inline constexpr int kEarliestScheduleYear = 2009;

// Days the day list offers: 28, 29 for a February of a leap year, 31 or 30 for the other months;
// a month number outside 1..12 gets 30.
int DaysInListMonth(int year, int month);

// A time of day as the time list and a typed text write it: "h:mm" or "h:mm:ss" (hours 0..23), or the
// same with " AM"/" PM" (hours 1..12); blanks around it allowed. Minutes since midnight (seconds are
// dropped), nothing for any other text.
std::optional<int> ParseTimeOfDay(std::string_view text);

// A date from the lists' texts: a month name ("January", also "Jan", any letter case), a day and a
// year written as whole numbers. Nothing when a part is no valid part ("DD", "combo_month", 31 April).
std::optional<LocalDateTime> DateFromTexts(std::string_view monthText, std::string_view dayText,
                                           std::string_view yearText);
// The same at the time of day of the time text ("Send Time" or a typed "abc" give nothing).
std::optional<LocalDateTime> MomentFromTexts(std::string_view monthText, std::string_view dayText,
                                             std::string_view yearText, std::string_view timeText);

// ---- The linked lists.

// The day, month, year and (optionally) time lists of a form, and the rules that link them. One picker
// serves the send form, the scheduled-jobs form and each date of the delivery-report form.
//
// The form owns the combos and keeps its own handler names; each handler delegates here:
//
//   class frmScheduler : public ui::Form {
//     ui::ComboBox combo_dd{*this, "combo_dd"}, combo_month{...}, combo_year{...}, combo_Times{...};
//     SchedulePicker picker_{ctx_, {combo_dd, combo_month, combo_year, &combo_Times}};  // after them
//     frmScheduler(Context& ctx) : ... {
//       combo_month.onClick = [this] { combo_month_Click(); };   // likewise combo_year, combo_dd
//       picker_.ShowDesignTexts(); picker_.FillMonthList(); picker_.FillTimeList();
//     }
//     void combo_month_Click() { picker_.MonthChosen(); }
//     void combo_year_Click() { picker_.YearChosen(); }
//     void combo_dd_Click() { picker_.DayChosen(); }
//     void Form_Load() override {
//       picker_.FillYearList(picker_.Now().year, 6);
//       picker_.SelectFirstYearAndCurrentMonth();  // fills the days, selects today and the next slot
//     }
//   };
//
// The delivery-report form has one picker per date (From, To), passes no time list and binds no day
// handler (its day lists have none); it fills its years with FillYearList(2003, year - 2002).
// After a refused moment the send form calls SelectFirstYearAndCurrentMonth(); the scheduled-jobs
// form SelectYear(now.year) and SelectMonth(now.month); both run the rules anew.
// Selections made here go through ComboBox::setListIndex, so they run the combos' Click handlers, and
// through them the rules, exactly as a user's choice does. The picker keeps no state of its own
// besides the bindings: everything is read from the lists each time.
class SchedulePicker {
 public:
  struct Lists {
    ui::ComboBox& day;
    ui::ComboBox& month;
    ui::ComboBox& year;
    ui::ComboBox* time = nullptr;  // none on the delivery-report form
  };

  // Reads the time from the Context's clock at every use (so a clock set later is seen).
  SchedulePicker(const Context& ctx, Lists lists);
  // Reads the time from this clock, which must outlive the picker.
  SchedulePicker(const Clock& clock, Lists lists);

  // Leap-year rule: 29 February of the year is a valid date (Gregorian rule).
  static bool IsLeapYear(std::int16_t year);

  // ---- Filling the lists. A list that holds entries is emptied first (clearing empties its text too,
  // as the toolkit's combos do); adding entries leaves the text shown.
  // Sets the design-time texts ("DD", "combo_month", "combo_year", "Send Time") of the editable lists;
  // drop-down lists are left alone.
  void ShowDesignTexts();
  // "January" to "December".
  void FillMonthList();
  // `count` years from `firstYear` on, as decimal text (send and scheduled-jobs forms: the current
  // year and five more; delivery reports: 2003 up to the current year). No Click runs.
  void FillYearList(int firstYear, int count);
  // The 288 slots "12:00 AM" ... "11:55 PM"; nothing without a time list.
  void FillTimeList();
  // Day-list rule: "1" to the month's last day, then selects today's day when year and month are the
  // current ones, else day 1. The selection runs the day list's Click (and so the day rule).
  void FillDayList(int year, int month);

  // ---- Linking rules, called by the form's handlers.
  // combo_month_Click: refills the days for the year text and the chosen month, when both texts are
  // non-empty and the year text is a whole number.
  void MonthChosen();
  // combo_year_Click: the same, but only once a month has been chosen (not while the month list is
  // empty or shows "combo_month").
  void YearChosen();
  // combo_dd_Click: when year and month texts are non-empty and the chosen day is today's day of the
  // month (month and year are not compared), selects the first slot later than now truncated to the
  // minute. From 11:55 PM on no slot is later and the time selection stays as it is.
  void DayChosen();

  // ---- Selecting from code (each runs the list's Click, also when the entry is already selected, so
  // the rules run anew). False, and the list unchanged, when no entry matches.
  // Form load and the reset after a refused moment: the first year, then the current month.
  void SelectFirstYearAndCurrentMonth();
  bool SelectYear(int year);
  bool SelectMonth(int month);  // 1..12
  bool SelectDay(int day);
  // The first slot at or after the time of day (minutes since midnight).
  bool SelectFirstSlotAtOrAfter(int minuteOfDay);
  // Year, month, day and time slot of a moment, in that order (a job's delivery moment).
  void ShowMoment(const LocalDateTime& moment);

  // ---- Reading the choice.
  // Moment rule: month, day, year and time texts; nothing when a text is no valid part or there is no
  // time list.
  std::optional<LocalDateTime> ChosenMoment() const;
  // The chosen date alone (at midnight).
  std::optional<LocalDateTime> ChosenDate() const;
  // Minutes-from-now rule: minute boundaries from now to the moment (10:30:45 -> 12:05 gives 95).
  std::int64_t MinutesFromNow(const LocalDateTime& moment) const;
  // Clock check: false while the clock's year is before 2009.
  bool ClockAllowsSchedule() const;
  LocalDateTime Now() const { return now_(); }

  const Lists& lists() const { return lists_; }

 private:
  // Month number from the month list's position (0 when nothing is chosen).
  int ChosenMonthNumber() const;
  void RefillDaysFromTexts();
  static void Choose(ui::ComboBox& list, int index);

  std::function<LocalDateTime()> now_;
  Lists lists_;
};

}  // namespace vlrs
