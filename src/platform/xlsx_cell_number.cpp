#include "platform/xlsx_cell_number.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace vlrs {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowers = [] {
  std::array<double, 23> p{};
  double v = 1;
  for (double& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

// "-"? digits ("." digits)? whose digits, read as one integer, are at most 2^53 and whose fraction
// has at most 22 digits: that integer and the power of ten are exact doubles, so one division,
// correctly rounded, gives the correctly rounded value from_chars gives. Nothing for anything else.
std::optional<double> PlainDecimal(std::string_view s) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  std::size_t count = 0;
  const std::size_t intStart = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++count) {
    digits = digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (count == 19) return std::nullopt;  // may overflow: the general road
  }
  if (i == intStart) return std::nullopt;
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t fractionStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++count) {
      digits = digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
      if (count == 19) return std::nullopt;
    }
    fraction = i - fractionStart;
    if (fraction == 0) return std::nullopt;
  }
  if (i != s.size() || digits > (std::uint64_t{1} << 53) || fraction >= kExactPowers.size()) {
    return std::nullopt;
  }
  const double value = static_cast<double>(digits) / kExactPowers[fraction];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> ParseCellNumber(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (const auto plain = PlainDecimal(s)) return plain;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

}  // namespace vlrs
