/*
 * Checks the calendar arithmetic behind LocalDateTime: validity, day serials, adding time,
 * counting minutes, and day and month names. A serial is a count of days from 1899-12-30 whose
 * fraction is the time of day, and results are rounded to whole seconds. Calculations that would
 * leave the years 1 to 9999 are held at the nearest end instead of wrapping or failing. Expected
 * values are written out as literal dates, so the functions are not checked against themselves
 * alone.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vlrs {
namespace {

// Fills the fields in order from year to second, with midnight as the default time. It does no
// validation, which lets the tables below hold impossible dates such as 31 April.
LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return {y, mo, d, h, mi, s};
}

TEST(DateCalendar, LeapYearsFollowTheGregorianRule) {
  // Century years are leap years only when 400 divides them: 2000 and 2400 qualify, 1900 and 2100
  // do not.
  const std::vector<std::pair<int, bool>> cases = {{2000, true},  {2012, true},  {2016, true},  {2024, true},
                                                   {2100, false}, {2013, false}, {1900, false}, {2400, true}};
  for (const auto& [year, leap] : cases) {
    SCOPED_TRACE(year);
    EXPECT_EQ(IsLeapYear(year), leap);
    EXPECT_EQ(DaysInMonth(year, 2), leap ? 29 : 28);
    EXPECT_EQ(IsValidDate(year, 2, 29), leap);
  }
}

TEST(DateCalendar, DaysInEachMonth) {
  // Month numbers outside 1 to 12 return 0 days, so a day check against this count rejects every
  // day of such a month.
  const std::vector<std::pair<int, int>> cases = {{1, 31},  {3, 31}, {4, 30}, {5, 31},  {6, 30},
                                                  {7, 31},  {8, 31}, {9, 30}, {10, 31}, {11, 30},
                                                  {12, 31}, {0, 0},  {13, 0}, {-1, 0}};
  for (const auto& [month, days] : cases) {
    SCOPED_TRACE(month);
    EXPECT_EQ(DaysInMonth(2026, month), days);
  }
}

TEST(DateCalendar, ValidDatesAndTimes) {
  struct Case {
    LocalDateTime t;
    bool valid;
  };
  // Years 0 and 10000 mark the two sides of the accepted range. Hour 24 and second 60 are refused,
  // so neither end-of-day midnight nor a leap second can be stored. A default-constructed value
  // counts as valid.
  const std::vector<Case> cases = {
      {At(2026, 4, 30), true},
      {At(2026, 4, 31), false},
      {At(2100, 2, 29), false},
      {At(2000, 2, 29), true},
      {At(2026, 13, 1), false},
      {At(2026, 0, 1), false},
      {At(2026, 1, 0), false},
      {At(10000, 1, 1), false},
      {At(0, 1, 1), false},
      {At(2026, 12, 31, 23, 59, 59), true},
      {At(2026, 1, 1, 24, 0, 0), false},
      {At(2026, 1, 1, 0, 60, 0), false},
      {At(2026, 1, 1, 0, 0, 60), false},
      {At(2026, 1, 1, -1, 0, 0), false},
      {LocalDateTime{}, true},
  };
  for (const auto& c : cases) {
    // The label is built before the check, so SystemDateTimeText also runs on the table's invalid
    // dates and has to cope with them.
    SCOPED_TRACE(SystemDateTimeText(c.t));
    EXPECT_EQ(IsValidDateTime(c.t), c.valid);
  }
}

TEST(DateSerial, CountsPlainDaysFromDayZero) {
  struct Case {
    double serial;
    LocalDateTime t;
  };
  // Before day 0 the whole part and the fraction are read separately: -1.25 is day -1 (29
  // December) plus a quarter day, giving 06:00, not a quarter day earlier. Serial 60 is 28
  // February 1900, whereas spreadsheets that count a 29 February 1900 differ below 61.
  const std::vector<Case> cases = {
      {0, At(1899, 12, 30)},
      {1, At(1899, 12, 31)},
      {2, At(1900, 1, 1)},
      {60, At(1900, 2, 28)},
      {61, At(1900, 3, 1)},  // no 29 Feb 1900 here
      {36526, At(2000, 1, 1)},
      {46374, At(2026, 12, 18)},
      {0.5, At(1899, 12, 30, 12)},
      {46374.25, At(2026, 12, 18, 6)},
      {-1.25, At(1899, 12, 29, 6)},  // the fraction counts forward before
                                     // day 0 too
      {-1, At(1899, 12, 29)},
      {2958465, At(9999, 12, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(FromSerial(c.serial), c.t);
    EXPECT_DOUBLE_EQ(ToSerial(c.t), c.serial);
  }
}

TEST(DateSerial, RoundsToTheNearestSecond) {
  const double second = 1.0 / 86400;
  EXPECT_EQ(FromSerial(46374 + 0.4 * second), At(2026, 12, 18));
  EXPECT_EQ(FromSerial(46374 + 0.6 * second), At(2026, 12, 18, 0, 0, 1));
  // 0.9999999 of a day is less than 0.01 seconds short of midnight, so rounding has to carry into
  // the date as well as the time.
  EXPECT_EQ(FromSerial(46374.9999999), At(2026, 12, 19));  // rounds up into the next day
  EXPECT_EQ(FromSerial(-1.9999999), At(1899, 12, 28));
  const LocalDateTime t = At(2026, 12, 18, 13, 5, 30);
  // 13:05:30 has no exact binary fraction, so this round trip relies on the rounding to whole
  // seconds.
  EXPECT_EQ(FromSerial(ToSerial(t)), t);
}

TEST(DateSerial, OutlandishSerialsStayWithinTheCalendar) {
  // NaN compares false with every bound, so range checks alone do not catch it; it has to yield
  // the default value.
  EXPECT_EQ(FromSerial(std::numeric_limits<double>::quiet_NaN()), LocalDateTime{});
  EXPECT_EQ(FromSerial(1e300).year, 9999);
  EXPECT_EQ(FromSerial(-1e300).year, 1);
  EXPECT_EQ(FromSerial(std::numeric_limits<double>::infinity()).year, 9999);
  EXPECT_TRUE(IsValidDateTime(FromSerial(1e300)));
}

TEST(DateArithmetic, AddsAcrossMonthYearAndLeapDay) {
  struct Case {
    LocalDateTime from;
    // One table drives AddDays, AddMinutes and AddSeconds through this pointer, so all three must
    // keep the same signature.
    LocalDateTime (*add)(const LocalDateTime&, std::int64_t);
    std::int64_t amount;
    LocalDateTime expected;
  };
  // Adding minutes keeps the seconds: 10:30:45 plus 95 minutes is 12:05:45. The 525600 minutes are
  // exactly 365 days, which lands on the same time a year later because 2026 is not a leap year.
  const std::vector<Case> cases = {
      {At(2000, 2, 28), AddDays, 1, At(2000, 2, 29)},
      {At(2100, 2, 28), AddDays, 1, At(2100, 3, 1)},
      {At(2100, 3, 1), AddDays, -1, At(2100, 2, 28)},
      {At(2026, 12, 31, 23, 59, 59), AddSeconds, 1, At(2027, 1, 1)},
      {At(2027, 1, 1), AddMinutes, -1, At(2026, 12, 31, 23, 59)},
      {At(2026, 1, 1, 10, 30, 45), AddMinutes, 95, At(2026, 1, 1, 12, 5, 45)},
      {At(2026, 1, 1, 10), AddMinutes, 60 * 24 * 365, At(2027, 1, 1, 10)},
      {At(1899, 12, 30), AddSeconds, -1, At(1899, 12, 29, 23, 59, 59)},
      {At(2026, 3, 15, 8), AddDays, 0, At(2026, 3, 15, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SystemDateTimeText(c.from) + " + " + std::to_string(c.amount));
    EXPECT_EQ(c.add(c.from, c.amount), c.expected);
  }
}

TEST(DateArithmetic, HugeAmountsStayWithinTheCalendar) {
  // These amounts overflow 64 bits as soon as days or minutes are scaled to seconds, so the limit
  // has to apply before that multiplication, not only to the finished date.
  const auto max = std::numeric_limits<std::int64_t>::max();
  const auto min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(AddSeconds(At(2026, 1, 1), max).year, 9999);
  EXPECT_EQ(AddMinutes(At(2026, 1, 1), min).year, 1);
  EXPECT_EQ(AddDays(At(2026, 1, 1), max).year, 9999);
  EXPECT_EQ(DateOnly(At(2026, 5, 6, 7, 8, 9)), At(2026, 5, 6));
}

TEST(DateMinuteBoundaries, CountsMinuteBoundariesPassed) {
  struct Case {
    LocalDateTime from;
    LocalDateTime to;
    std::int64_t minutes;
  };
  // The count is the difference after the seconds are dropped from both ends, not the elapsed
  // time. From 10:30:45 to 12:05:00 only 94 minutes 15 seconds pass, yet the result is 95; from
  // 10:31:00 back to 10:30:45 it is -1.
  const std::vector<Case> cases = {
      {At(2026, 1, 1, 10, 30, 45), At(2026, 1, 1, 12, 5), 95},
      {At(2026, 1, 1, 10, 30, 45), At(2026, 1, 1, 10, 31), 1},
      {At(2026, 1, 1, 10, 30, 45), At(2026, 1, 1, 10, 30, 59), 0},
      {At(2026, 1, 1, 10, 30, 45), At(2026, 1, 1, 10, 30), 0},
      {At(2026, 1, 1, 10, 31), At(2026, 1, 1, 10, 30, 45), -1},
      {At(2026, 1, 1, 10, 30, 45), At(2026, 1, 1, 10, 29), -1},
      {At(2026, 1, 1, 23, 59, 59), At(2026, 1, 2), 1},
      {At(2026, 12, 18, 10), At(2026, 12, 19, 10), 1440},
      {At(2000, 2, 28), At(2000, 3, 1), 2880},
      {At(1899, 12, 29, 23, 59, 30), At(1899, 12, 30), 1},  // before day 0 too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SystemDateTimeText(c.from) + " -> " + SystemDateTimeText(c.to));
    EXPECT_EQ(MinuteBoundaries(c.from, c.to), c.minutes);
  }
}

TEST(DateNames, DayOfWeekAndDayName) {
  struct Case {
    LocalDateTime t;
    int weekday;
    std::string name;
  };
  // Weekdays are numbered from 0 for Sunday to 6 for Saturday. Dates before 1970 and before day 0
  // are included because a remainder of a negative day count would otherwise give a negative
  // weekday.
  const std::vector<Case> cases = {
      {At(2026, 12, 18), 5, "Friday"}, {At(1970, 1, 1), 4, "Thursday"}, {At(1899, 12, 30), 6, "Saturday"},
      {At(2000, 2, 29), 2, "Tuesday"}, {At(2026, 1, 4), 0, "Sunday"},   {At(1, 1, 1), 1, "Monday"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SystemDateTimeText(c.t));
    EXPECT_EQ(DayOfWeek(c.t), c.weekday);
    EXPECT_EQ(DayName(c.t), c.name);
  }
}

TEST(DateNames, MonthNamesBothWays) {
  const std::vector<std::string> names = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const std::string& name = names[m - 1];
    EXPECT_EQ(MonthName(m), name);
    EXPECT_EQ(MonthAbbrev(m), name.substr(0, 3));
    EXPECT_EQ(MonthFromName(name), m);
    EXPECT_EQ(MonthFromName(name.substr(0, 3)), m);
  }
  EXPECT_EQ(MonthFromName("DECEMBER"), 12);
  EXPECT_EQ(MonthFromName("dec"), 12);
  // Only the full name or its first three letters match, in either case. Other shortenings such as
  // "Sept" return 0, which callers can tell from a month because months start at 1.
  for (const char* other : {"", "Sept", "Decem", "combo_month", "13", "Ja"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(MonthFromName(other), 0);
  }
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthName(13), "");
  EXPECT_EQ(MonthAbbrev(13), "");
}

}  // namespace
}  // namespace vlrs
