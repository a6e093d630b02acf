/*
 * Checks reading dates from text and writing them with patterns, using US English conventions.
 * ParseDateTime accepts a fixed set of forms and returns nothing for the rest, while
 * FormatDateTime follows a pattern and SystemDateTimeText picks its own form from the value. The
 * last test joins the two directions: what the formatters write must parse back to the same
 * moment.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace vlrs {
namespace {

LocalDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return {y, mo, d, h, mi, s};
}

TEST(DateParse, ReadsTheEnUsForms) {
  // Text with only a time lands on 1899-12-30, day 0 of the serials. Hour 12 is special: 12:00 AM
  // is hour 0, while 12:30 PM stays at 12. Two-digit years are split between centuries, so 26
  // gives 2026 but 45 gives 1945.
  const std::vector<std::pair<std::string, LocalDateTime>> cases = {
      {"12/18/2026", At(2026, 12, 18)},
      {"1/2/2026", At(2026, 1, 2)},
      {"01/02/2026", At(2026, 1, 2)},
      {"12/18/2026 1:05 PM", At(2026, 12, 18, 13, 5)},
      {"12/18/2026 1:05:30 pm", At(2026, 12, 18, 13, 5, 30)},
      {"12/18/2026 13:05:30", At(2026, 12, 18, 13, 5, 30)},
      {"12/18/2026 12:00 AM", At(2026, 12, 18, 0, 0)},
      {"12/18/2026 12:30 PM", At(2026, 12, 18, 12, 30)},
      {"12/18/2026 11:55PM", At(2026, 12, 18, 23, 55)},
      {"12/18/2026 1 PM", At(2026, 12, 18, 13)},
      {"  12/18/2026   10:00 AM  ", At(2026, 12, 18, 10)},
      {"12/18/26", At(2026, 12, 18)},
      {"12/18/45", At(1945, 12, 18)},
      {"12-18-2026", At(2026, 12, 18)},
      {"2026-12-18", At(2026, 12, 18)},
      {"2026-12-18T10:00:00", At(2026, 12, 18, 10)},
      {"2/29/2000", At(2000, 2, 29)},
      {"December 18, 2026", At(2026, 12, 18)},
      {"Dec 18 2026 1:35 PM", At(2026, 12, 18, 13, 35)},
      {"18 December 2026", At(2026, 12, 18)},
      {"18 dec 2026 01:35 PM", At(2026, 12, 18, 13, 35)},
      {"18-Dec-2026", At(2026, 12, 18)},
      {"18-DEC-2026 10:00 AM", At(2026, 12, 18, 10)},
      {"10:30", At(1899, 12, 30, 10, 30)},
      {"10:30:45", At(1899, 12, 30, 10, 30, 45)},
      {"12:05 AM", At(1899, 12, 30, 0, 5)},
      {"11:55 PM", At(1899, 12, 30, 23, 55)},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE("[" + text + "]");
    const auto parsed = ParseDateTime(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
  }
}

TEST(DateParse, RejectsInvalidDatesAndOtherTexts) {
  // Numeric dates with slashes are month first, and "13/1/2026" is refused, not reread as day
  // first. A bare hour is ambiguous, so "12/18/2026 10" fails although "12/18/2026 1 PM" parses.
  // Both separators must match, and leftover text after a complete date and time rejects the whole
  // input.
  const std::vector<std::string> cases = {
      "",
      "   ",
      "abc",
      "DD",
      "Send Time",
      "combo_month",
      "4/31/2026",
      "2/29/2100",
      "2/29/2013",
      "13/1/2026",
      "0/1/2026",
      "12/0/2026",
      "12/18",
      "12/18/",
      "12/18/20261",
      "12/18/2026x",
      "12/18/2026 25:00",
      "12/18/2026 10:60",
      "12/18/2026 10:30:60",
      "12/18/2026 13:00 PM",
      "12/18/2026 10:00 XM",
      "12/18/2026 10",
      "10",
      "10:",
      ":30",
      "31 April 2026",
      "April 31, 2026",
      "31 Foo 2026",
      "18-Dec",
      "12/18-2026",
      "2026/12/18",
      "12/18/2026 1:05 PM extra",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE("[" + text + "]");
    EXPECT_FALSE(ParseDateTime(text).has_value());
  }
}

TEST(DateParse, EveryFiveMinuteSlotReadsBack) {
  // The picker's time list: "12:00 AM", "12:05 AM", ... "11:55 PM".
  for (int minute = 0; minute < 24 * 60; minute += 5) {
    // Slots are built on 1899-12-30 because that is the day a time without a date parses to; with
    // another day the comparison would fail. Minute 725, for example, becomes 12:05, is written
    // "12:05 PM" and must return to hour 12.
    const LocalDateTime slot = At(1899, 12, 30, minute / 60, minute % 60);
    const std::string text = FormatDateTime(slot, "h:nn AM/PM");
    SCOPED_TRACE(text);
    const auto parsed = ParseDateTime(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, slot);
  }
  EXPECT_EQ(FormatDateTime(At(1899, 12, 30, 0, 0), "h:nn AM/PM"), "12:00 AM");
  EXPECT_EQ(FormatDateTime(At(1899, 12, 30, 12, 0), "h:nn AM/PM"), "12:00 PM");
  EXPECT_EQ(FormatDateTime(At(1899, 12, 30, 23, 55), "h:nn AM/PM"), "11:55 PM");
}

TEST(DateFormat, PatternTokens) {
  const LocalDateTime afternoon = At(2026, 12, 18, 13, 35, 7);
  const LocalDateTime morning = At(2026, 3, 5, 0, 5, 9);
  struct Case {
    LocalDateTime t;
    std::string pattern;
    std::string expected;
  };
  // The token "m" depends on its neighbours: after hours or before seconds it means minutes,
  // otherwise the month, while "n" is minutes throughout. An AM/PM marker anywhere in the pattern
  // switches "h" to the 12-hour clock, so 13:35 gives "01" with it and "13" without. Quoted or
  // backslashed letters are copied as they are, and a quoted word between "h" and "mm" does not
  // break the link.
  const std::vector<Case> cases = {
      {afternoon, "dddd dd mmmm yyyy hh:mm AM/PM", "Friday 18 December 2026 01:35 PM"},
      {afternoon, "dd mmm yyyy hh:mm AM/PM", "18 Dec 2026 01:35 PM"},
      {afternoon, "MM/DD/YYYY hh:mm AM/PM", "12/18/2026 01:35 PM"},
      {morning, "MM/DD/YYYY hh:mm AM/PM", "03/05/2026 12:05 AM"},
      {morning, "dddd dd mmmm yyyy hh:mm AM/PM", "Thursday 05 March 2026 12:05 AM"},
      {morning, "d/m/yy", "5/3/26"},
      {morning, "ddd mmm", "Thu Mar"},
      {afternoon, "yyyy-mm-dd hh:nn:ss", "2026-12-18 13:35:07"},
      {afternoon, "hh:mm:ss", "13:35:07"},
      {afternoon, "h:m:s", "13:35:7"},
      {morning, "h:n:s", "0:5:9"},
      {afternoon, "mm:ss", "35:07"},  // minutes before seconds
      {afternoon, "h \"at\" mm", "13 at 35"},
      {afternoon, "hh:mm am/pm", "01:35 pm"},
      {afternoon, "h:mm A/P", "1:35 P"},
      {morning, "h:mm a/p", "12:05 a"},
      {afternoon, "h:mm AMPM", "1:35 PM"},
      {At(2026, 12, 18, 12, 0), "h AM/PM", "12 PM"},
      {afternoon, "\\d\\a\\y: d", "day: 18"},
      {afternoon, "[dd] #,.", "[18] #,."},
      {afternoon, "y", "352"},  // day of the year
      {afternoon, "ddddd", "12/18/2026"},
      {At(905, 1, 2), "yyyy yy", "0905 05"},
      {afternoon, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatDateTime(c.t, c.pattern), c.expected);
  }
}

TEST(DateFormat, SystemTextForm) {
  // Midnight drops the time and day 1899-12-30 drops the date. When both apply the time is kept,
  // so the result is "12:00:00 AM" and not an empty string.
  const std::vector<std::pair<LocalDateTime, std::string>> cases = {
      {At(2026, 12, 18, 13, 5, 30), "12/18/2026 1:05:30 PM"},
      {At(2026, 12, 18), "12/18/2026"},
      {At(2026, 1, 2, 0, 0, 1), "1/2/2026 12:00:01 AM"},
      {At(2026, 1, 2, 12, 0, 0), "1/2/2026 12:00:00 PM"},
      {At(2026, 1, 2, 10, 23, 45), "1/2/2026 10:23:45 AM"},
      {At(1899, 12, 30, 13, 5, 30), "1:05:30 PM"},
      {At(1899, 12, 30), "12:00:00 AM"},
      {At(1899, 12, 31), "12/31/1899"},
  };
  for (const auto& [t, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SystemDateTimeText(t), text);
  }
}

TEST(DateFormat, FormattedMomentsParseBack) {
  // The moments cover a leap day, noon, one second past midnight, the last second of year 9999 and
  // a time on day 0, whose system text has no date for the parser to read.
  const std::vector<LocalDateTime> moments = {
      At(2026, 12, 18, 13, 5, 30),  At(2026, 12, 18),         At(2000, 2, 29, 23, 59, 59),
      At(2012, 1, 1, 0, 0, 1),      At(2016, 7, 4, 12, 0, 0), At(1899, 12, 30, 6, 7, 8),
      At(9999, 12, 31, 23, 59, 59),
  };
  // Each pattern writes seconds and a four-digit year; without them part of the moment would be
  // lost and could not be read back.
  const std::vector<std::string> patterns = {"m/d/yyyy h:nn:ss AM/PM", "mmmm d, yyyy h:nn:ss AM/PM",
                                             "dd-mmm-yyyy hh:nn:ss", "d mmmm yyyy hh:nn:ss AM/PM",
                                             "yyyy-mm-dd hh:nn:ss"};
  for (const auto& t : moments) {
    SCOPED_TRACE(SystemDateTimeText(t));
    // Comparing whole optionals makes a failed parse an ordinary mismatch, so there is no need to
    // test for a value before reading it.
    EXPECT_EQ(ParseDateTime(SystemDateTimeText(t)), std::optional<LocalDateTime>(t));
    for (const auto& pattern : patterns) {
      SCOPED_TRACE(pattern);
      EXPECT_EQ(ParseDateTime(FormatDateTime(t, pattern)), std::optional<LocalDateTime>(t));
    }
  }
}

}  // namespace
}  // namespace vlrs
