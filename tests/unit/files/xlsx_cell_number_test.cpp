// A cell's number text gives the same double by the short road for plain decimals as by from_chars.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "platform/xlsx_cell_number.h"

namespace vlrs {
namespace {

// What a sheet's number text meant before the short road: trimmed, a '+' dropped, from_chars.
std::optional<double> General(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

void ExpectSame(const std::string& text) {
  const auto expected = General(text);
  const auto got = ParseCellNumber(text);
  ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"';
  if (got) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*expected))
        << '"' << text << '"';
  }
}

TEST(CellNumber, TrickyTextsGiveTheGeneralParsersDouble) {
  const char* const texts[] = {
      "0", "-0", "+0", "-0.0", "00012", "1.25", "45000.01041666666", "45000.02083333334", "0.1", "0.3",
      "-2.5", "+7", " 42 ", "\t3.5\r\n", "9007199254740992", "9007199254740993", "9007199254740991.5",
      "1234567890123456789", "12345678901234567890", "99999999999999999999", "0.0000000000000000000001",
      "0.00000000000000000000001", "1.0000000000000000000000", "123456789012345.6", "1234567890123456.7",
      "0.30000000000000004", "2.2250738585072014", "1e5", "1E-3", "5.", ".5", "-", "+", "", " ", "1.2.3",
      "12a", "--1", "+-3", "-+3", "inf", "nan", "0x10", "1,5", "1 2", "4294967296", "-2147483648",
      "179769313486231570000000000000000000000", "0000000000000000000000000001", "3.14159265358979",
      // Beyond 2^53: rounded exactly, ties to even.
      "45000.010416666668", "45000.010416666666", "4503599627370496.5", "4503599627370497.5",
      "2251799813685248.25", "2251799813685248.75", "1125899906842624.125", "1125899906842624.375",
      "9007199254740995", "18014398509481985", "9999999999999999999", "999999999999999999.9",
      "0.9999999999999999999", "0.0012345678901234567", "-45000.010416666668"};
  for (const char* text : texts) ExpectSame(text);
}

// Random plain decimals of every length the short road takes, and just beyond.
TEST(CellNumber, RandomPlainDecimalsGiveTheGeneralParsersDouble) {
  std::mt19937_64 random(20);
  for (int n = 0; n < 50000; ++n) {
    const int length = 1 + static_cast<int>(random() % 20);
    std::string text = random() % 4 == 0 ? "-" : "";
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(length + 1));
    for (int i = 0; i < length; ++i) {
      if (i == point && i > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    ExpectSame(text);
  }
}

// Numbers halfway between two doubles that 17 to 19 digits can write: each must go to the even one.
TEST(CellNumber, HalfwayNumbersBeyondTwoToThe53RoundToEven) {
  std::mt19937_64 random(53);
  for (int k = 50; k <= 52; ++k) {
    // Between 2^k and 2^(k+1) the doubles lie 2^(k-52) apart, so the halfway points are odd multiples
    // of 2^(k-53): 0.125, 0.25 or 0.5, written in 3, 2 or 1 decimals.
    const int decimals = 53 - k;
    const std::uint64_t steps = std::uint64_t{1} << decimals;  // halfway points per unit
    for (int n = 0; n < 20000; ++n) {
      const std::uint64_t whole = (std::uint64_t{1} << k) + random() % (std::uint64_t{1} << k);
      const std::uint64_t odd = 2 * (random() % (steps / 2)) + 1;
      std::uint64_t part = odd * 1000 / steps;  // thousandths of the halfway point's fraction
      std::string decimalsText = std::to_string(part + 1000).substr(1, static_cast<std::size_t>(decimals));
      ExpectSame(std::to_string(whole) + "." + decimalsText);
      // And a hair either side of it, where the digits allow.
      if (decimals < 3) {
        ExpectSame(std::to_string(whole) + "." + decimalsText + "1");
        const std::uint64_t less = part * 10 - 1;
        ExpectSame(std::to_string(whole) + "." + std::to_string(less + 10000).substr(1, decimals + 1));
      }
    }
  }
}

// Date-times and amounts of 16 to 19 significant digits, as sheets write them.
TEST(CellNumber, LongDecimalsGiveTheGeneralParsersDouble) {
  std::mt19937_64 random(19);
  for (int n = 0; n < 100000; ++n) {
    const int length = 16 + static_cast<int>(random() % 4);
    const int point = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(length - 1));
    std::string text;
    for (int i = 0; i < length; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + (i == 0 ? 1 + random() % 9 : random() % 10));
    }
    ExpectSame(text);
  }
}

}  // namespace
}  // namespace vlrs
