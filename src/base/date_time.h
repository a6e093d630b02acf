#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// A local moment to the second, as the clock and the cells give it.
struct LocalDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;
  bool operator==(const LocalDateTime&) const = default;
  bool hasTime() const { return hour != 0 || minute != 0 || second != 0; }
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);  // years 1..9999
bool IsValidDateTime(const LocalDateTime& t);

// Day serials as the spreadsheet counts them (1900 system, day 0 = 30 Dec 1899, fraction = time).
// Plain calendar days without the fictitious 29 Feb 1900: 1 = 31 Dec 1899, 61 = 1 Mar 1900. Readers of
// workbook files, whose serials below 61 are one day off, correct for that themselves. Before day 0
// the fraction still counts forward from midnight (-1.25 = 29 Dec 1899 06:00); FromSerial keeps the
// result within the years 1..9999 and gives day 0 for NaN.
double ToSerial(const LocalDateTime& t);
LocalDateTime FromSerial(double serial);  // rounded to the nearest second

LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds);
LocalDateTime AddMinutes(const LocalDateTime& t, std::int64_t minutes);
LocalDateTime AddDays(const LocalDateTime& t, std::int64_t days);
LocalDateTime DateOnly(const LocalDateTime& t);

// Number of minute boundaries passed from `from` to `to`; negative when `to` is earlier.
// 10:30:45 -> 12:05 gives 95; 10:30:45 -> 10:31 gives 1.
std::int64_t MinuteBoundaries(const LocalDateTime& from, const LocalDateTime& to);

// English names: MonthName(1) = "January", MonthAbbrev(1) = "Jan", DayName = "Friday".
std::string MonthName(int month);
std::string MonthAbbrev(int month);
std::string DayName(const LocalDateTime& t);
int DayOfWeek(const LocalDateTime& t);  // 0 = Sunday
// 1..12 for a full or three-letter English month name (any letter case), else 0.
int MonthFromName(std::string_view name);

// Parses the en-US forms: "M/D/YYYY", "M/D/YYYY h:mm", "M/D/YYYY h:mm:ss", each with an optional
// " AM"/" PM"; "h:mm[:ss][ AM|PM]" alone (date 12/30/1899); month names ("December 18, 2026",
// "18 December 2026", "18-Dec-2026"). Invalid dates (31 April) give nothing.
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

// Pattern formatting with the tokens d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM
// ("mm" right after an hour token means minutes). Other characters are copied.
// "dddd dd mmmm yyyy hh:mm AM/PM" -> "Friday 18 December 2026 01:35 PM".
std::string FormatDateTime(const LocalDateTime& t, std::string_view pattern);

// The system's text form of a moment: "12/18/2026 1:05:30 PM"; date only when the time is midnight;
// time only ("1:05:30 PM") on day 0 (12/30/1899).
std::string SystemDateTimeText(const LocalDateTime& t);

}  // namespace vlrs
