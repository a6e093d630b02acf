/*
 * Pins the exact text that FormatCellText makes from a cell value and a spreadsheet number format
 * code. One parameterised test does the comparing, and the tables below feed it with numbers,
 * texts, other kinds of value and dates. The plain tests after them check the built-in format ids,
 * the telling of date formats from number formats, and that broken codes don't throw. Padding
 * blanks in the expected strings count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cell_value.h"
#include "base/date_time.h"
#include "host/number_format.h"

namespace vlrs {
namespace {

struct FormatCase {
  CellValue value;
  std::string format;
  std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. It leaves out the value, so cases with the same format and result look alike in a
// failure report.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << "format \"" << c.format << "\" -> \"" << c.shown << "\"";
}

// Cases from the tables are registered with the instantiation name in front, as in
// General/FormatCellTextTest, so the plain TEST further down can share the suite name without
// mixing fixtures.
class FormatCellTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCellTextTest, ShowsTheValueAsTheHostDoes) {
  const auto& c = GetParam();
  EXPECT_EQ(FormatCellText(c.value, c.format), c.shown);
}

CellValue N(double v) {
  return CellValue::Number(v);
}

INSTANTIATE_TEST_SUITE_P(
    General, FormatCellTextTest,
    ::testing::Values(
        FormatCase{N(0), "General", "0"}, FormatCase{N(12), "General", "12"},
        FormatCase{N(-3), "General", "-3"}, FormatCase{N(1.5), "General", "1.5"},
        FormatCase{N(0.1 + 0.2), "General", "0.3"}, FormatCase{N(1.0 / 3), "General", "0.333333333"},
        FormatCase{N(2.0 / 3), "General", "0.666666667"},
        FormatCase{N(12345678901), "General", "12345678901"},
        FormatCase{N(123456789012), "General", "1.23457E+11"},
        FormatCase{N(919876543210), "General", "9.19877E+11"},
        FormatCase{N(-12345678901), "General", "-1.2346E+10"},
        FormatCase{N(1234567890.5), "General", "1234567891"},
        FormatCase{N(99999999999.7), "General", "1E+11"}, FormatCase{N(1e15), "General", "1E+15"},
        FormatCase{N(1e100), "General", "1E+100"}, FormatCase{N(0.000012345), "General", "1.2345E-05"},
        FormatCase{N(0.0001), "General", "0.0001"}, FormatCase{N(0.00012345678), "General", "0.000123457"},
        FormatCase{N(1e-10), "General", "1E-10"}, FormatCase{N(-0.5), "General", "-0.5"},
        FormatCase{N(12), "", "12"}, FormatCase{N(12), "general", "12"}));

// Halves round away from zero on the decimal digits, not the binary value: 2.675 is stored
// slightly low, yet shows 2.68. A result that rounds to zero loses its minus sign. A comma after
// the last placeholder divides by a thousand, so 1234567 becomes 1234.567 and shows 1,235. With
// ##0 before the exponent, the exponent moves in steps of three. An unused # vanishes, while an
// unused ? leaves a blank, also where a whole number has no fraction to show. The escapes in ?\?/
// keep the compiler from reading a trigraph.
INSTANTIATE_TEST_SUITE_P(
    Digits, FormatCellTextTest,
    ::testing::Values(
        FormatCase{N(2.5), "0", "3"}, FormatCase{N(-2.5), "0", "-3"}, FormatCase{N(0.4), "0", "0"},
        FormatCase{N(2.675), "0.00", "2.68"}, FormatCase{N(1), "0.00", "1.00"},
        FormatCase{N(-0.001), "0.00", "0.00"}, FormatCase{N(1234567), "#,##0", "1,234,567"},
        FormatCase{N(0), "#,##0", "0"}, FormatCase{N(-1234), "#,##0", "-1,234"},
        FormatCase{N(1234.5), "#,##0.00", "1,234.50"}, FormatCase{N(0.5), "#,##0.00", "0.50"},
        FormatCase{N(999.999), "#,##0.00", "1,000.00"}, FormatCase{N(1234567), "#,##0,", "1,235"},
        FormatCase{N(0.5), "0%", "50%"}, FormatCase{N(0.12345), "0.00%", "12.35%"},
        FormatCase{N(12345), "0.00E+00", "1.23E+04"}, FormatCase{N(0.00012), "0.00E+00", "1.20E-04"},
        FormatCase{N(12345), "##0.0E+0", "12.3E+3"}, FormatCase{N(5), "#.##", "5."},
        FormatCase{N(0.5), "#.##", ".5"}, FormatCase{N(91), "00000", "00091"},
        FormatCase{N(123456), "000-000", "123-456"}, FormatCase{N(1.5), "# ?/?", "1 1/2"},
        FormatCase{N(0.25), "# ?\?/?\?", "  1/4 "}, FormatCase{N(0.25), "# ?/?", " 1/4"},
        FormatCase{N(3), "# ?/?", "3    "}, FormatCase{N(-2.75), "# ?/?", "-2 3/4"},
        FormatCase{N(1.5), "?/?", "3/2"}, FormatCase{N(0.5), "# 00/00", " 01/02"},
        // Placeholders left without a digit, in the integer part and behind the point.
        FormatCase{N(5), "#00", "05"}, FormatCase{N(5), "??0", "  5"}, FormatCase{N(12345), "#0", "12345"},
        FormatCase{N(0.4), "#", ""}, FormatCase{N(1.5), "0.0?", "1.5 "}, FormatCase{N(1.5), "0.0#", "1.5"},
        FormatCase{N(5), "0,000", "0,005"}, FormatCase{N(5), "?,??0.00", "   5.00"},
        FormatCase{N(1234567.891), "#,##0.00", "1,234,567.89"}, FormatCase{N(-0.004), "#,##0.00", "0.00"},
        FormatCase{N(123), "0 0", "12 3"},
        // Whole numbers of the last place's units, and values just off them.
        FormatCase{N(0.07), "0.00", "0.07"}, FormatCase{N(4.35), "0.0", "4.4"},
        FormatCase{N(1.005), "0.00", "1.01"}, FormatCase{N(0.001), "0.000", "0.001"},
        FormatCase{N(999999999999999), "0", "999999999999999"}, FormatCase{N(1e15), "0", "1000000000000000"},
        FormatCase{N(123456789012.345), "0.000", "123456789012.345"},
        FormatCase{N(1234567890123.45), "0.00", "1234567890123.45"}, FormatCase{N(0), "0.00", "0.00"},
        FormatCase{N(-0.0), "0.00", "0.00"}));

// Sections run positive, negative, zero, text. A separate negative section gets the number without
// its sign, so -5 under 0;[Red]0 shows 5, and an empty zero section shows nothing. An underscore
// leaves one blank for the character after it, while the star fill adds nothing here: 1234 gets a
// single blank at either end.
INSTANTIATE_TEST_SUITE_P(
    SectionsAndLiterals, FormatCellTextTest,
    ::testing::Values(FormatCase{N(2), "0.00;(0.00);\"zero\"", "2.00"},
                      FormatCase{N(-1.5), "0.00;(0.00);\"zero\"", "(1.50)"},
                      FormatCase{N(0), "0.00;(0.00);\"zero\"", "zero"}, FormatCase{N(-5), "0;[Red]0", "5"},
                      FormatCase{N(5), "\"Rs. \"0.00", "Rs. 5.00"}, FormatCase{N(5), "0\" kg\"", "5 kg"},
                      FormatCase{N(5), "\\$0", "$5"}, FormatCase{N(5), "[$€-407]0", "€5"},
                      FormatCase{N(1234), "_(* #,##0_)", " 1,234 "},
                      FormatCase{N(-1234), "$#,##0_);($#,##0)", "($1,234)"},
                      FormatCase{N(7), "General\" pcs\"", "7 pcs"}, FormatCase{N(3), "0;-0;;@", "3"},
                      FormatCase{N(0), "0;-0;;@", ""}));

// Text ignores a number format unless the code has an @ or a fourth section. Booleans and errors
// keep their own text whatever the digits say, and an empty cell stays empty instead of showing
// 0.00.
INSTANTIATE_TEST_SUITE_P(TextsAndOthers, FormatCellTextTest,
                         ::testing::Values(FormatCase{CellValue::Text("abc"), "0.00", "abc"},
                                           FormatCase{CellValue::Text("abc"), "@", "abc"},
                                           FormatCase{CellValue::Text("Bob"), "\"Name: \"@", "Name: Bob"},
                                           FormatCase{CellValue::Text("x"), "0;-0;0;\"<\"@\">\"", "<x>"},
                                           FormatCase{N(12), "@", "12"},
                                           FormatCase{CellValue::Boolean(true), "0.00", "TRUE"},
                                           FormatCase{CellValue::Boolean(false), "General", "FALSE"},
                                           FormatCase{CellValue::Error("#N/A"), "0.00", "#N/A"},
                                           FormatCase{CellValue(), "0.00", ""}));

const LocalDateTime kFriday{2026, 12, 18, 13, 5, 30};

// An m means minutes after h or before ss, otherwise the month. AM/PM switches to the twelve-hour
// clock and keeps the case used in the code. Dates and serial numbers are interchangeable: kFriday
// is day 46374 plus 47130 of 86400 seconds, so 0.00 shows 46374.55. Bracketed hours count elapsed
// time, making 1.5 days 36 hours. General drops the time at midnight, and a negative serial has no
// date, so it shows hashes.
INSTANTIATE_TEST_SUITE_P(
    DatesAndTimes, FormatCellTextTest,
    ::testing::Values(FormatCase{CellValue::Date(kFriday), "m/d/yyyy", "12/18/2026"},
                      FormatCase{CellValue::Date(kFriday), "d-mmm-yy", "18-Dec-26"},
                      FormatCase{CellValue::Date(kFriday), "d-mmm", "18-Dec"},
                      FormatCase{CellValue::Date(kFriday), "mmm-yy", "Dec-26"},
                      FormatCase{CellValue::Date(kFriday), "mm/dd/yyyy hh:mm", "12/18/2026 13:05"},
                      FormatCase{CellValue::Date(kFriday), "h:mm AM/PM", "1:05 PM"},
                      FormatCase{CellValue::Date(kFriday), "h:mm am/pm", "1:05 pm"},
                      FormatCase{CellValue::Date(kFriday), "h:mm:ss", "13:05:30"},
                      FormatCase{CellValue::Date(kFriday), "mm:ss", "05:30"},
                      FormatCase{CellValue::Date(kFriday), "yyyy-mm-dd", "2026-12-18"},
                      FormatCase{CellValue::Date(kFriday), "dddd, mmmm d, yyyy", "Friday, December 18, 2026"},
                      FormatCase{CellValue::Date(kFriday), "ddd d mmmmm", "Fri 18 D"},
                      FormatCase{CellValue::Date(kFriday), "General", "12/18/2026 1:05:30 PM"},
                      FormatCase{CellValue::Date({2026, 12, 18, 0, 0, 0}), "General", "12/18/2026"},
                      FormatCase{CellValue::Date({2026, 12, 18, 0, 20, 0}), "h AM/PM", "12 AM"},
                      FormatCase{CellValue::Date(kFriday), "0.00", "46374.55"},
                      FormatCase{N(46374), "m/d/yyyy", "12/18/2026"},
                      FormatCase{N(1.5), "[h]:mm:ss", "36:00:00"},
                      // Days before 1 March 1900 count the 29 February that never was.
                      FormatCase{CellValue::Date({1900, 1, 1, 12, 0, 0}), "[h]:mm", "36:00"},
                      FormatCase{CellValue::Date({1900, 1, 1, 12, 0, 0}), "0.0", "1.5"},
                      FormatCase{N(1), "m/d/yyyy", "1/1/1900"}, FormatCase{N(60), "m/d/yyyy", "2/29/1900"},
                      FormatCase{N(61), "m/d/yyyy", "3/1/1900"},
                      FormatCase{N(0.5), "h:mm:ss.00", "12:00:00.00"},
                      FormatCase{N(-1), "m/d/yyyy", "########"}));

TEST(BuiltinNumberFormatTest, MapsTheBuiltInIds) {
  EXPECT_EQ(BuiltinNumberFormat(0), "General");
  EXPECT_EQ(BuiltinNumberFormat(2), "0.00");
  EXPECT_EQ(BuiltinNumberFormat(10), "0.00%");
  EXPECT_EQ(BuiltinNumberFormat(14), "m/d/yyyy");
  EXPECT_EQ(BuiltinNumberFormat(22), "m/d/yyyy h:mm");
  EXPECT_EQ(BuiltinNumberFormat(46), "[h]:mm:ss");
  EXPECT_EQ(BuiltinNumberFormat(49), "@");
  // Ids below, between and beyond the known ones fall back to General instead of failing.
  for (const int id : {-1, 23, 30, 36, 50, 164}) EXPECT_EQ(BuiltinNumberFormat(id), "General") << id;
}

TEST(BuiltinNumberFormatTest, EveryBuiltInCodeFormatsWithoutFailing) {
  for (int id = 0; id < 50; ++id) {
    // The values reach the negative, zero, fraction, date and text paths of each code, gaps in the
    // ids included.
    for (const auto& v : {N(-1234.5), N(0), N(0.25), N(46374.5), CellValue::Text("t")}) {
      EXPECT_NO_THROW(FormatCellText(v, BuiltinNumberFormat(id))) << id;
    }
  }
}

TEST(IsDateTimeFormatTest, TellsDateFormatsFromNumberFormats) {
  EXPECT_TRUE(IsDateTimeFormat("m/d/yyyy"));
  EXPECT_TRUE(IsDateTimeFormat("[h]:mm"));
  EXPECT_TRUE(IsDateTimeFormat("h:mm AM/PM"));
  EXPECT_FALSE(IsDateTimeFormat("0.00"));
  EXPECT_FALSE(IsDateTimeFormat("General"));
  // A quoted letter is literal text, so this m doesn't make the code a date format.
  EXPECT_FALSE(IsDateTimeFormat("\"m\"0"));
  EXPECT_FALSE(IsDateTimeFormat("@"));
}

// Codes that break off inside a quote, bracket, escape or exponent, or repeat a part too often,
// must still not throw. The text they give is left open. Number and text are both tried because
// they take different sections.
TEST(FormatCellTextTest, MalformedCodesNeverFail) {
  for (const char* code :
       {"\"", "[", "\\", "_", "*", ";;;;;;", "0.0.0", "E+", "[h", "#,,,", "0E+", "yyyyyyyy"}) {
    EXPECT_NO_THROW(FormatCellText(N(-12.5), code)) << code;
    EXPECT_NO_THROW(FormatCellText(CellValue::Text("x"), code)) << code;
  }
}

}  // namespace
}  // namespace vlrs
