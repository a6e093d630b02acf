/*
 * Calendar arithmetic on LocalDateTime and its conversion to and from day serials. DaysFromCivil
 * and CivilFromDays map between dates and day counts. The Add functions turn a moment into seconds
 * since 30 Dec 1899, add, and return through FromSecondsSinceEpoch, which holds the result within
 * years 1 to 9999. Amounts are limited before they are multiplied or added, so that huge ones do
 * not overflow.
 */
#include "base/date_time.h"

#include <array>
#include <cmath>

#include "base/text.h"

namespace vlrs {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Days since 1 January 1970 of a proleptic Gregorian date (valid for any year).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) / 5 =
  // 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  // Division cuts toward zero, so a negative count is shifted first to land in the earlier era.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing. For the era's last day, 146096 - 100 + 4 - 1 = 145999
  // gives year 399; plain 146096 / 365 would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March = 0, so 10 and 11 are January and February, which the return line moves
  // into the next year.
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

const std::int64_t kSerialEpochDays = DaysFromCivil(1899, 12, 30);

// Rounds down, also below zero: second -1 falls on day -1, leaving 86399 as its second of the day,
// 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The moment as seconds since 30 Dec 1899 00:00.
std::int64_t SecondsSinceEpoch(const LocalDateTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day) - kSerialEpochDays;
  return days * kSecondsPerDay + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
}

// Years the moments can take; beyond them the year no longer fits the record.
constexpr std::int64_t kMinYear = 1;
constexpr std::int64_t kMaxYear = 9999;

LocalDateTime FromSecondsSinceEpoch(std::int64_t seconds) {
  const std::int64_t minSeconds = (DaysFromCivil(kMinYear, 1, 1) - kSerialEpochDays) * kSecondsPerDay;
  // The midnight after 31 Dec 9999, less one second.
  const std::int64_t maxSeconds =
      (DaysFromCivil(kMaxYear, 12, 31) - kSerialEpochDays + 1) * kSecondsPerDay - 1;
  if (seconds < minSeconds) seconds = minSeconds;
  if (seconds > maxSeconds) seconds = maxSeconds;
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;
  const CivilDate date = CivilFromDays(days + kSerialEpochDays);
  LocalDateTime t;
  t.year = static_cast<int>(date.year);
  t.month = date.month;
  t.day = date.day;
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

// Limits only b; a comes from a date record and is small by comparison.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 52;  // far beyond any representable moment
  if (b > kLimit) b = kLimit;
  if (b < -kLimit) b = -kLimit;
  return a + b;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      // No day passes IsValidDate for such a month, since the day must be at least 1.
      return 0;
  }
}

bool IsValidDate(int year, int month, int day) {
  return year >= kMinYear && year <= kMaxYear && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidDateTime(const LocalDateTime& t) {
  return IsValidDate(t.year, t.month, t.day) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

double ToSerial(const LocalDateTime& t) {
  const auto days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day) - kSerialEpochDays);
  const double fraction =
      static_cast<double>(std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second) /
      kSecondsPerDay;
  // Before day 0 the time still counts forward from midnight: -1.25 is 29 Dec 1899 06:00.
  return days < 0 ? days - fraction : days + fraction;
}

LocalDateTime FromSerial(double serial) {
  if (std::isnan(serial)) return LocalDateTime{};
  constexpr double kLimit = 4.0e6;  // days; beyond year 9999 either way
  if (serial > kLimit) serial = kLimit;
  if (serial < -kLimit) serial = -kLimit;
  // Splits toward zero, mirroring ToSerial. A serial between -1 and 0 has whole part 0, so -0.25
  // and 0.25 both mean 30 Dec 1899 06:00.
  const double whole = std::trunc(serial);
  const auto days = static_cast<std::int64_t>(whole);
  auto seconds = static_cast<std::int64_t>(std::llround(std::abs(serial - whole) * kSecondsPerDay));
  std::int64_t dayShift = 0;
  if (seconds >= kSecondsPerDay) {
    // Rounded up to the next midnight: the next day away from day 0.
    seconds -= kSecondsPerDay;
    // 1.999999 rounds to 86400 seconds and becomes day 2 at 00:00; -1.999999 becomes day -2.
    dayShift = serial < 0 ? -1 : 1;
  }
  return FromSecondsSinceEpoch((days + dayShift) * kSecondsPerDay + seconds);
}

LocalDateTime AddSeconds(const LocalDateTime& t, std::int64_t seconds) {
  return FromSecondsSinceEpoch(SaturatingAdd(SecondsSinceEpoch(t), seconds));
}

LocalDateTime AddMinutes(const LocalDateTime& t, std::int64_t minutes) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 40;
  // Limited before the multiplication by 60, which could overflow ahead of the limit in
  // SaturatingAdd.
  if (minutes > kLimit) minutes = kLimit;
  if (minutes < -kLimit) minutes = -kLimit;
  return AddSeconds(t, minutes * 60);
}

LocalDateTime AddDays(const LocalDateTime& t, std::int64_t days) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  if (days > kLimit) days = kLimit;
  if (days < -kLimit) days = -kLimit;
  return AddSeconds(t, days * kSecondsPerDay);
}

LocalDateTime DateOnly(const LocalDateTime& t) {
  LocalDateTime d = t;
  d.hour = d.minute = d.second = 0;
  return d;
}

// Counts minute marks passed, not full minutes: 10:00:59 to 10:01:00 gives 1, 10:00:00 to 10:00:59
// gives 0. Negative when `to` lies in an earlier minute.
std::int64_t MinuteBoundaries(const LocalDateTime& from, const LocalDateTime& to) {
  return FloorDiv(SecondsSinceEpoch(to), 60) - FloorDiv(SecondsSinceEpoch(from), 60);
}

std::string MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
}

std::string MonthAbbrev(int month) {
  return MonthName(month).substr(0, 3);
}

int DayOfWeek(const LocalDateTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);  // 1 Jan 1970 was a Thursday
  // Sunday is 0, so day 0 gives 4, Thursday. Adding 7 keeps earlier dates in 0..6: day -5 gives
  // -1, then 6, Saturday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

std::string DayName(const LocalDateTime& t) {
  return kDayNames[DayOfWeek(t)];
}

// Takes the full name or its first three letters in either case; anything else, such as "Sept",
// gives 0.
int MonthFromName(std::string_view name) {
  for (int m = 1; m <= 12; ++m) {
    const std::string full = kMonthNames[m - 1];
    if (EqualsIgnoreCaseAscii(name, full) || EqualsIgnoreCaseAscii(name, full.substr(0, 3))) return m;
  }
  return 0;
}

}  // namespace vlrs
