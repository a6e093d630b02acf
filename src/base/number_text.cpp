/*
 * Converts between numbers and their text, and rounds doubles to whole numbers. There are two ways
 * in from text: LeadingNumber takes what it can from the front and never rejects, while
 * ParseNumber wants the whole text to be a number. Both check the characters first and leave the
 * conversion to ReadDecimal, which settles values outside the range of a double. ToInt16 and
 * ToInt32 share RoundHalfEven and throw when the rounded value doesn't fit. NumberToText goes the
 * other way, from a rounded scientific form to plain or exponent notation.
 */
#include "base/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether a checked decimal text ("-1.5e-400") that a double cannot hold is too small rather than too
// large: its decimal order is below zero.
bool IsTooSmall(std::string_view text) {
  const auto ePos = text.find_first_of("eE");
  const auto mantissa = text.substr(0, ePos);
  long long exponent = 0;
  if (ePos != std::string_view::npos) {
    auto digits = text.substr(ePos + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // The cap keeps an exponent of any length from overflowing.
    for (const char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
    if (negative) exponent = -exponent;
  }
  // Without a point the mantissa's end stands in for it, so "15" has order 2 - 0 - 1 = 1.
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto firstNonZero = mantissa.find_first_of("123456789");
  if (firstNonZero == std::string_view::npos) return true;
  const long long order = firstNonZero < point ? static_cast<long long>(point - firstNonZero) - 1
                                               : -static_cast<long long>(firstNonZero - point);
  return order + exponent < 0;
}

// Reads a decimal text that the callers have already checked; beyond the range of a double it gives
// 0 for a tiny value and infinity for a huge one.
double ReadDecimal(std::string_view text) {
  // from_chars accepts a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value untouched here and doesn't tell which end of the range was passed, so
  // the text itself has to be looked at.
  if (result.ec == std::errc::result_out_of_range) {
    const bool negative = !text.empty() && text.front() == '-';
    if (IsTooSmall(text)) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  return value;
}

[[noreturn]] void ThrowOverflow() {
  throw RuntimeError{kErrOverflow, "Overflow"};
}

}  // namespace

double LeadingNumber(std::string_view text) {
  // Blanks anywhere are skipped, as the classic Val does: " 1 2" reads 12.
  std::string number;
  bool seenPoint = false;
  bool seenDigit = false;
  for (const char c : text) {
    if (IsBlank(c)) continue;
    if (IsDigit(c)) {
      number.push_back(c);
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      number.push_back(c);
      seenPoint = true;
    } else if ((c == '-' || c == '+') && number.empty()) {
      number.push_back(c);
    } else {
      break;
    }
  }
  // Covers the empty text as well as a lone sign or point, and guarantees that number.back() below
  // has something to read.
  if (!seenDigit) return 0;
  if (number.back() == '.') number.pop_back();
  const double value = ReadDecimal(number);
  // Turns a negative zero, as from "-0", into plain zero.
  return value == 0 ? 0.0 : value;
}

// Infinities and NaN pass through unchanged, so callers that need a whole number must check the
// range themselves.
double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  // Taken from the floor, the fraction is never negative, also below zero: -2.5 has floor -3 and
  // fraction 0.5.
  const double fraction = value - floor;
  if (fraction < 0.5) return floor;
  if (fraction > 0.5) return floor + 1;
  // On a tie the even neighbour wins. fmod keeps the sign, so an odd negative floor gives -1;
  // comparing with 0 works on both sides: -3 is odd, and -2.5 becomes -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int16_t ToInt16(double value) {
  const double rounded = RoundHalfEven(value);
  // The range is tested after rounding: 32767.5 goes to 32768 and throws, while -32768.5 goes to
  // -32768 and fits. Written as a negation, the test also catches NaN, for which both comparisons
  // are false. Casting a value outside the range would be undefined.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) ThrowOverflow();
  return static_cast<std::int16_t>(rounded);
}

std::int32_t ToInt32(double value) {
  const double rounded = RoundHalfEven(value);
  // Same test as in ToInt16; a double holds both limits exactly.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) ThrowOverflow();
  return static_cast<std::int32_t>(rounded);
}

// The whole form is checked by hand because from_chars would accept "inf" and "nan" and would stop
// quietly at trailing characters.
std::optional<double> ParseNumber(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);

  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on either side of the point are enough, so "5." and ".5" pass and "." doesn't.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over rejects the text, inner blanks included: "1 2" is no number here, though
  // LeadingNumber reads 12.
  if (i != text.size()) return std::nullopt;

  // A text beyond the range of a double is no number the system can hold; one too small to tell
  // from zero reads as zero.
  const double value = ReadDecimal(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string NumberToText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Negative zero ends here too, so it shows no sign.
  if (value == 0) return "0";

  // Fifteen significant digits: "d.ddddddddddddddde+XX".
  std::array<char, 64> buffer{};
  // One digit before the point and 14 after it. The rounding happens here, before the notation is
  // chosen: 0.1 + 0.2 comes out as 3.00000000000000e-01 and ends as "0.3".
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                    std::chars_format::scientific, 14);
  const std::string_view scientific(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const auto ePos = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, ePos)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // atoi needs a terminated string, which the view into the buffer is not; it reads the sign in
  // "+03" or "-07".
  const int exponent = std::atoi(std::string(scientific.substr(ePos + 1)).c_str());

  std::string out = value < 0 ? "-" : "";
  // The exponent is that of the rounded value: 999999999999999 has exponent 14 and stays plain,
  // 1e15 becomes "1E+15".
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits, as in "1.5E-07".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    // An exponent of n means n + 1 digits before the point. 1500 has digits "15" and exponent 3,
    // so two zeros are added; 12.5 has "125" and exponent 1, so the point goes after "12".
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, intDigits);
      out += '.';
      out.append(digits, intDigits);
    }
  } else {
    out += "0.";
    // 0.00015 has exponent -4, which puts three zeros between the point and "15".
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  }
  return out;
}

}  // namespace vlrs
