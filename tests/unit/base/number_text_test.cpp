/*
 * Checks conversions between text and double: a lenient reading of the leading number, a strict
 * reading of the whole text, rounding half to even, range-checked 16- and 32-bit integers, and
 * output with at most 15 significant digits. Tables of inputs and results drive most tests, with a
 * scoped trace naming the row that failed. The last test joins both directions by parsing what was
 * written.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/runtime_error.h"

namespace vlrs {
namespace {

TEST(NumberLeadingNumber, ReadsDigitsUntilTheFirstCharacterThatCannotContinue) {
  // A sign counts only in front: "-5" is -5, but "0-5" stops at the minus and gives 0. Text
  // without a usable digit gives 0 too, so the result alone cannot tell "abc" from "0".
  const std::vector<std::pair<std::string, double>> cases = {
      {"", 0},          {"abc", 0},       {"12ab", 12}, {"0", 0},
      {"08080", 8080},  // the settings reader puts "0" in front
      {"0", 0},         {"0abc", 0},      {"0-5", 0},   {" 1 2 ", 12},  // blanks anywhere are skipped
      {"\t42\r\n", 42}, {"12.5.6", 12.5},                               // a second point ends the number
      {".5", 0.5},      {"7.", 7},        {".", 0},     {"1e3", 1},     // no exponent in this reading
      {"12,5", 12},     {"32768", 32768}, {"-5", -5},   {"+7x", 7},
      {"5-", 5},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE("[" + text + "]");
    EXPECT_EQ(LeadingNumber(text), value);
  }
}

TEST(NumberLeadingNumber, VeryLongDigitRunsStayFinite) {
  // Four hundred nines exceed the largest double, about 1.8e308, and read as infinity without an
  // error; 1e-401 lies below the smallest double and reads as 0.
  EXPECT_TRUE(std::isinf(LeadingNumber(std::string(400, '9'))));
  EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0);
}

TEST(NumberRoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // 4503599627370495.5 lies just below 2^52, the last range where a double can hold a half; its
  // even neighbour is the one above.
  const std::vector<std::pair<double, double>> cases = {
      {2.5, 2},           {3.5, 4},
      {-2.5, -2},         {-3.5, -4},
      {0.5, 0},           {1.5, 2},
      {2.4999, 2},        {2.5000001, 3},
      {-0.4, 0},          {7, 7},
      {1e20, 1e20},       {32767.5, 32768},
      {-32768.5, -32768}, {4503599627370495.5, 4503599627370496},
  };
  for (const auto& [input, rounded] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(RoundHalfEven(input), rounded);
  }
  // NaN equals nothing, itself included, so it cannot be a row of the table.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(NumberToInt, RoundsThenChecksTheRange) {
  // Rounding comes before the range check: -32768.5 is below the 16-bit minimum but rounds to
  // -32768, which fits.
  const std::vector<std::pair<double, int>> fits16 = {
      {0, 0}, {2.5, 2}, {3.5, 4}, {32767, 32767}, {32767.4, 32767}, {32766.5, 32766}, {-32768.5, -32768}};
  for (const auto& [input, expected] : fits16) {
    SCOPED_TRACE(input);
    EXPECT_EQ(ToInt16(input), expected);
  }
  const std::vector<std::pair<double, long long>> fits32 = {
      {2147483647, 2147483647LL}, {-2147483648.5, -2147483648LL}, {1048576.5, 1048576}};
  for (const auto& [input, expected] : fits32) {
    SCOPED_TRACE(input);
    EXPECT_EQ(ToInt32(input), expected);
  }
}

TEST(NumberToInt, OutsideTheRangeRaisesOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 32767.5 rounds to the even 32768, one too high, and -32768.51 to -32769. NaN compares false
  // with both limits, so a check for "below or above" alone would let it through.
  for (const double v : {32767.5, 32768.0, -32769.0, -32768.51, 1e10, nan, inf, -inf}) {
    SCOPED_TRACE(v);
    try {
      ToInt16(v);
      // Unlike FAIL, this does not leave the test, so the remaining values still run.
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_EQ(e.description(), "Overflow");
    }
  }
  for (const double v : {2147483647.5, 2147483648.0, -2147483649.0, 1e300, nan, inf}) {
    SCOPED_TRACE(v);
    try {
      ToInt32(v);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrOverflow);
      EXPECT_EQ(e.description(), "Overflow");
    }
  }
}

TEST(NumberParseNumber, AcceptsSignDecimalPointExponentAndSurroundingSpaces) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"0", 0},
      {"42", 42},
      {" 3 ", 3},
      {" -2.5 ", -2.5},
      {"+.5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-2", 0.025},
      {"-0", 0},
      {"919876543210", 919876543210.0},
      {"007", 7},
      {"1e-400", 0},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE("[" + text + "]");
    const auto parsed = ParseNumber(text);
    // Ends the test here, before an empty optional is dereferenced below.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, value);
    EXPECT_TRUE(IsNumeric(text));
  }
}

TEST(NumberParseNumber, RejectsAnythingElse) {
  // Spaces are accepted around the number but not inside it, and tabs or line ends nowhere.
  // Overflow as in "1e400" gives no value, whereas the underflowing "1e-400" is accepted as 0.
  const std::vector<std::string> cases = {
      "",    " ",     "abc", "1.2.3", "12ab", "--1",  "1e",    "1e+", ".",   "+",   "-",   "e5",
      "1 2", "1,000", "\t5", "5\n",   "0x10", "&H10", "1e400", "inf", "nan", "1d3", "+-1", "1.e",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE("[" + text + "]");
    EXPECT_FALSE(ParseNumber(text).has_value());
    EXPECT_FALSE(IsNumeric(text));
  }
}

TEST(NumberToText, ShortestFormWithFifteenSignificantDigits) {
  // Rounding to 15 digits comes before the choice of form: 999999999999999.9 becomes 1E+15, while
  // 999999999999999 stays plain. Small values turn to exponent form between 0.0001 and 1e-5, and
  // exponents have at least two digits.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {-1, "-1"},
      {12.5, "12.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {919876543210.0, "919876543210"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1.23456789012346e20, "1.23456789012346E+20"},
      {999999999999999.9, "1E+15"},
      {1e16, "1E+16"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {1e-5, "1E-05"},
      {1.5e-7, "1.5E-07"},
      {-1.5e-7, "-1.5E-07"},
      {1e-100, "1E-100"},
      {46374.5, "46374.5"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(NumberToText(value), text);
  }
}

TEST(NumberToText, TextReadsBackAsTheSameNumberToFifteenDigits) {
  for (const double v : {1.0 / 7, 123.456, -98765.4321, 6.02214076e23, 1.602176634e-19, 42.0}) {
    SCOPED_TRACE(v);
    const auto back = ParseNumber(NumberToText(v));
    ASSERT_TRUE(back.has_value());
    // Fifteen significant digits leave a relative error of up to about 5e-15, so exact equality
    // cannot be asked for.
    EXPECT_NEAR(*back, v, std::abs(v) * 1e-14);
  }
}

}  // namespace
}  // namespace vlrs
