/*
 * Converts between list texts and dates or times, and keeps linked day, month, year and time lists
 * in step. The free functions parse and format without any list; the picker's methods pass the
 * lists' texts to them and select entries. Most selections go through Choose, which runs the
 * list's Click handler: a month or year choice refills the days, and the day selected by that
 * refill can move the time list on. The lists must be filled before anything can be selected in
 * them.
 */
#include "formkit/schedule_picker.h"

#include <algorithm>
#include <limits>

#include "base/text.h"
#include "shell/context.h"

namespace vlrs {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A whole number as the lists write it: decimal digits with blanks around, at most the 16-bit range
// (years are 16-bit; days are far below).
std::optional<int> ParseWhole(std::string_view text) {
  const std::string t = Trim(text);
  // At most five digits reach std::stoi, so it can't throw; 32768 to 99999 are then dropped by the
  // range check. A sign is not a digit, so "-5" and "+5" give nothing.
  if (t.empty() || t.size() > 5 || !std::all_of(t.begin(), t.end(), IsDigit)) return std::nullopt;
  const int value = std::stoi(t);
  if (value > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return value;
}

// Reads one or two digits at pos.
std::optional<int> ReadSmallNumber(std::string_view s, std::size_t& pos) {
  std::size_t end = pos;
  while (end < s.size() && end - pos < 2 && IsDigit(s[end])) ++end;
  // A third digit refuses the whole number instead of being left for the caller: "123" gives
  // nothing, and pos stays where it was.
  if (end == pos || (end < s.size() && IsDigit(s[end]))) return std::nullopt;
  int value = 0;
  for (std::size_t i = pos; i < end; ++i) value = value * 10 + (s[i] - '0');
  pos = end;
  return value;
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
}

}  // namespace

std::string TimeSlotText(int slot) {
  // A slot outside the day becomes the nearest one: -1 reads as slot 0 and 288 as slot 287.
  const int minutes = std::clamp(slot, 0, kTimeSlotCount - 1) * kMinutesPerSlot;
  const int hour24 = minutes / 60;
  const int minute = minutes % 60;
  // Hours 0 and 12 both leave 0 and are written as 12: slot 150 is minute 750, hour 12 and minute
  // 30, so "12:30 PM".
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  std::string text = std::to_string(hour12);
  text += ':';
  text += static_cast<char>('0' + minute / 10);
  text += static_cast<char>('0' + minute % 10);
  text += hour24 < 12 ? " AM" : " PM";
  return text;
}

int DaysInListMonth(int year, int month) {
  // February is settled first, because the line below knows only 31 and 30.
  if (month == 2) return vlrs::IsLeapYear(year) ? 29 : 28;
  return DaysInMonth(year, month) == 31 ? 31 : 30;
}

std::optional<int> ParseTimeOfDay(std::string_view text) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  const auto hour = ReadSmallNumber(text, pos);
  if (!hour || pos >= text.size() || text[pos] != ':') return std::nullopt;
  ++pos;
  const auto minute = ReadSmallNumber(text, pos);
  if (!minute || *minute > 59) return std::nullopt;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    const auto second = ReadSmallNumber(text, pos);
    if (!second || *second > 59) return std::nullopt;
  }
  SkipBlanks(text, pos);
  int hour24 = *hour;
  // Any text left after the blanks must be an AM or PM mark. No blank is needed before it, so
  // "1:30pm" is read too, while a lone "P" is refused.
  if (pos < text.size()) {
    const std::string suffix = ToUpperAscii(text.substr(pos, 2));
    if (suffix != "AM" && suffix != "PM") return std::nullopt;
    pos += 2;
    SkipBlanks(text, pos);
    if (pos != text.size() || *hour < 1 || *hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon's 12 hours are added: "12:05 AM" gives 5,
    // "12:05 PM" 725 and "1:05 PM" 785.
    hour24 = *hour % 12 + (suffix == "PM" ? 12 : 0);
  } else if (*hour > 23) {
    return std::nullopt;
  }
  return hour24 * 60 + *minute;
}

std::optional<LocalDateTime> DateFromTexts(std::string_view monthText, std::string_view dayText,
                                           std::string_view yearText) {
  const int month = MonthFromName(Trim(monthText));
  const auto day = ParseWhole(dayText);
  const auto year = ParseWhole(yearText);
  // The order matters: day and year are dereferenced only after both are known to hold a value.
  if (month == 0 || !day || !year || !IsValidDate(*year, month, *day)) return std::nullopt;
  LocalDateTime date;
  date.year = *year;
  date.month = month;
  date.day = *day;
  date.hour = date.minute = date.second = 0;
  return date;
}

std::optional<LocalDateTime> MomentFromTexts(std::string_view monthText, std::string_view dayText,
                                             std::string_view yearText, std::string_view timeText) {
  auto moment = DateFromTexts(monthText, dayText, yearText);
  const auto minuteOfDay = ParseTimeOfDay(timeText);
  // Both parts must parse; a valid date with an unreadable time does not fall back to midnight.
  if (!moment || !minuteOfDay) return std::nullopt;
  moment->hour = *minuteOfDay / 60;
  moment->minute = *minuteOfDay % 60;
  return moment;
}

// ---- SchedulePicker

SchedulePicker::SchedulePicker(const Context& ctx, Lists lists)
    : now_([&ctx] { return ctx.clock().now(); }), lists_(lists) {}

SchedulePicker::SchedulePicker(const Clock& clock, Lists lists)
    : now_([&clock] { return clock.now(); }), lists_(lists) {}

bool SchedulePicker::IsLeapYear(std::int16_t year) {
  return vlrs::IsLeapYear(year);
}

void SchedulePicker::ShowDesignTexts() {
  const auto show = [](ui::ComboBox* list, std::string_view text) {
    // The time list is optional and may be null, hence pointers here even for the three lists that
    // are references.
    if (list != nullptr && list->style() == ui::ComboBox::Style::DropDownCombo) {
      list->setText(std::string{text});
    }
  };
  show(&lists_.day, kDayListText);
  show(&lists_.month, kMonthListText);
  show(&lists_.year, kYearListText);
  show(lists_.time, kTimeListText);
}

void SchedulePicker::FillMonthList() {
  ui::ComboBox& months = lists_.month;
  if (months.listCount() > 0) months.clear();
  for (int m = 1; m <= 12; ++m) months.addItem(MonthName(m));
}

void SchedulePicker::FillYearList(int firstYear, int count) {
  ui::ComboBox& years = lists_.year;
  if (years.listCount() > 0) years.clear();
  for (int i = 0; i < count; ++i) years.addItem(std::to_string(firstYear + i));
}

void SchedulePicker::FillTimeList() {
  if (lists_.time == nullptr) return;
  ui::ComboBox& times = *lists_.time;
  if (times.listCount() > 0) times.clear();
  for (int slot = 0; slot < kTimeSlotCount; ++slot) times.addItem(TimeSlotText(slot));
}

void SchedulePicker::FillDayList(int year, int month) {
  ui::ComboBox& days = lists_.day;
  if (days.listCount() > 0) days.clear();
  const int count = DaysInListMonth(year, month);
  for (int d = 1; d <= count; ++d) days.addItem(std::to_string(d));

  const LocalDateTime now = Now();
  const bool currentMonth = year == now.year && month == now.month;
  // Entry positions start at 0, so the 15th is entry 14. The clamp keeps the position inside the
  // list just built.
  const int index = currentMonth ? std::clamp(now.day - 1, 0, count - 1) : 0;
  Choose(days, index);
}

int SchedulePicker::ChosenMonthNumber() const {
  // Relies on the list holding January to December in calendar order, as FillMonthList leaves it.
  return lists_.month.listIndex() + 1;
}

void SchedulePicker::RefillDaysFromTexts() {
  const auto year = ParseWhole(lists_.year.text());
  // A year text such as "combo_year" ends here, and the day list keeps its entries.
  if (!year) return;
  FillDayList(*year, ChosenMonthNumber());
}

void SchedulePicker::MonthChosen() {
  // The year's design text needs no test of its own, since RefillDaysFromTexts ignores a year that
  // is not a whole number.
  if (lists_.month.text().empty() || lists_.year.text().empty()) return;
  RefillDaysFromTexts();
}

void SchedulePicker::YearChosen() {
  const std::string& month = lists_.month.text();
  // The month's design text must be caught here: it is not empty, and with no month selected the
  // month number would be 0, which fills in 30 days.
  if (month.empty() || month == kMonthListText || lists_.year.text().empty()) return;
  RefillDaysFromTexts();
}

void SchedulePicker::DayChosen() {
  if (lists_.time == nullptr) return;
  if (lists_.year.text().empty() || lists_.month.text().empty()) return;
  const LocalDateTime now = Now();
  const auto day = ParseWhole(lists_.day.text());
  if (!day || *day != now.day) return;

  ui::ComboBox& times = *lists_.time;
  const int nowMinute = now.hour * 60 + now.minute;  // the current time counts to the minute
  for (int i = 0; i < times.listCount(); ++i) {
    const auto slot = ParseTimeOfDay(times.item(i));
    // Strictly later: at 10:30 the 10:30 slot is passed over and 10:35 AM is selected, as it is at
    // 10:32.
    if (slot && *slot > nowMinute) {
      // Set directly and not through Choose, so a slot that is already selected does not run the
      // time list's Click again.
      times.setListIndex(i);
      return;
    }
  }
}

void SchedulePicker::Choose(ui::ComboBox& list, int index) {
  // setListIndex runs Click only on a change; a choice of the entry already shown runs it as well.
  if (list.listIndex() == index) {
    list.click();
  } else {
    list.setListIndex(index);
  }
}

void SchedulePicker::SelectFirstYearAndCurrentMonth() {
  // The year goes first because the month's Click reads the year text to size the day list. On a
  // fresh form the year's own Click does nothing yet, as no month is chosen.
  if (lists_.year.listCount() > 0) Choose(lists_.year, 0);
  SelectMonth(Now().month);
}

bool SchedulePicker::SelectYear(int year) {
  const int index = lists_.year.find(std::to_string(year));
  if (index < 0) return false;
  Choose(lists_.year, index);
  return true;
}

bool SchedulePicker::SelectMonth(int month) {
  const int index = lists_.month.find(MonthName(month));
  if (index < 0) return false;
  Choose(lists_.month, index);
  return true;
}

bool SchedulePicker::SelectDay(int day) {
  const int index = lists_.day.find(std::to_string(day));
  if (index < 0) return false;
  Choose(lists_.day, index);
  return true;
}

bool SchedulePicker::SelectFirstSlotAtOrAfter(int minuteOfDay) {
  if (lists_.time == nullptr) return false;
  ui::ComboBox& times = *lists_.time;
  for (int i = 0; i < times.listCount(); ++i) {
    const auto slot = ParseTimeOfDay(times.item(i));
    // An exact match counts here, unlike in DayChosen: minute 630 selects 10:30 AM, minute 632
    // selects 10:35 AM. Past 1435 (11:55 PM) no slot fits and the result is false.
    if (slot && *slot >= minuteOfDay) {
      Choose(times, i);
      return true;
    }
  }
  return false;
}

void SchedulePicker::ShowMoment(const LocalDateTime& moment) {
  // The order is essential. Choosing the year or month refills the day list and replaces its
  // selection, so the day comes after them; choosing the day may move the time through DayChosen,
  // so the time comes last and overrides that.
  SelectYear(moment.year);
  SelectMonth(moment.month);
  SelectDay(moment.day);
  SelectFirstSlotAtOrAfter(moment.hour * 60 + moment.minute);
}

std::optional<LocalDateTime> SchedulePicker::ChosenMoment() const {
  if (lists_.time == nullptr) return std::nullopt;
  return MomentFromTexts(lists_.month.text(), lists_.day.text(), lists_.year.text(), lists_.time->text());
}

std::optional<LocalDateTime> SchedulePicker::ChosenDate() const {
  return DateFromTexts(lists_.month.text(), lists_.day.text(), lists_.year.text());
}

std::int64_t SchedulePicker::MinutesFromNow(const LocalDateTime& moment) const {
  return MinuteBoundaries(Now(), moment);
}

bool SchedulePicker::ClockAllowsSchedule() const {
  return Now().year >= kEarliestScheduleYear;
}

}  // namespace vlrs
