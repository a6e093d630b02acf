#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// Reads the leading decimal number of a text: blanks ignored, stops at the first character that cannot
// continue a decimal number (digits with at most one decimal point); no digits give 0. "12ab" -> 12.
double LeadingNumber(std::string_view text);

// Nearest integer, halves to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
double RoundHalfEven(double value);

// Rounded half to even into the range; outside it throws RuntimeError{kErrOverflow, "Overflow"}.
std::int16_t ToInt16(double value);
std::int32_t ToInt32(double value);

// A numeric text as the forms judge it: optional surrounding spaces, optional sign, digits with an
// optional decimal point, optional exponent ("1e3", " -2.5 ", "+.5"). Empty or "abc" is not.
std::optional<double> ParseNumber(std::string_view text);
inline bool IsNumeric(std::string_view text) { return ParseNumber(text).has_value(); }

// Shortest decimal form of a number as the system converts a variant: up to 15 significant digits,
// integers without ".0", exponent form ("1E+16", "1.5E-07") where the plain form would be longer.
std::string NumberToText(double value);

}  // namespace vlrs
