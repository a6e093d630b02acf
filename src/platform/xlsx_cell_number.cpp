#include "platform/xlsx_cell_number.h"

#include <array>
#include <bit>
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

// Powers of ten up to the largest a 64-bit integer holds.
constexpr std::array<std::uint64_t, 20> kIntegerPowers = [] {
  std::array<std::uint64_t, 20> p{};
  std::uint64_t v = 1;
  for (std::uint64_t& x : p) {
    x = v;
    v *= 10;
  }
  return p;
}();

#ifdef __SIZEOF_INT128__
// digits / 10^fraction rounded to the nearest double, ties to even, as from_chars rounds: a first
// guess from two rounded operations, moved to the nearest double by exact comparisons with the
// midpoints beside it. Nothing where those would not fit in 128 bits.
std::optional<double> NearestQuotient(std::uint64_t digits, std::size_t fraction) {
  using U128 = unsigned __int128;
  constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
  const U128 scale = kIntegerPowers[fraction];
  double d = static_cast<double>(digits) / kExactPowers[fraction];
  for (int step = 0; step < 4; ++step) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const int e = static_cast<int>(bits >> 52) - 1075;  // d = m * 2^e, d positive and normal
    if (e > 0 || e < -62) return std::nullopt;
    const std::uint64_t m = (bits & (kHidden - 1)) | kHidden;
    // x = digits / 10^fraction against (2m + 1) * 2^(e - 1), both sides times 2^(1 - e) * 10^fraction.
    const U128 x = U128{digits} << (1 - e);
    const U128 above = U128{2 * m + 1} * scale;
    if (x > above || (x == above && (m & 1) != 0)) {
      d = std::bit_cast<double>(bits + 1);
      if (x == above) return d;
      continue;
    }
    // Below m = 2^52 the doubles lie twice as close: the midpoint is (4m - 1) * 2^(e - 2).
    const bool lowest = m == kHidden;
    const U128 xBelow = lowest ? x << 1 : x;
    const U128 below = lowest ? U128{4 * m - 1} * scale : U128{2 * m - 1} * scale;
    if (xBelow < below || (xBelow == below && (m & 1) != 0)) {
      d = std::bit_cast<double>(bits - 1);
      if (xBelow == below) return d;
      continue;
    }
    return d;
  }
  return std::nullopt;
}
#endif

// "-"? digits ("." digits)? of at most 19 digits in all, read as one integer. Up to 2^53 with a
// fraction of at most 22 digits, that integer and the power of ten are exact doubles, so one
// division, correctly rounded, gives the correctly rounded value from_chars gives; beyond 2^53 the
// quotient is rounded exactly by NearestQuotient. Nothing for anything else.
std::optional<double> PlainDecimal(std::string_view s) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  std::size_t count = 0;
  const std::size_t intStart = i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++count) {
    if (count == 19) return std::nullopt;  // would overflow: the general road
    digits = digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
  }
  if (i == intStart) return std::nullopt;
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const std::size_t fractionStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++count) {
      if (count == 19) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
    }
    fraction = i - fractionStart;
    if (fraction == 0) return std::nullopt;
  }
  if (i != s.size() || fraction >= kExactPowers.size()) return std::nullopt;
  double value = 0;
  if (digits <= (std::uint64_t{1} << 53)) {
    value = static_cast<double>(digits) / kExactPowers[fraction];
  } else {
#ifdef __SIZEOF_INT128__
    if (fraction == 0) {
      value = static_cast<double>(digits);  // the conversion rounds to nearest, ties to even
    } else {
      const auto nearest =
          fraction < kIntegerPowers.size() ? NearestQuotient(digits, fraction) : std::nullopt;
      if (!nearest) return std::nullopt;
      value = *nearest;
    }
#else
    return std::nullopt;  // 32-bit targets: the general road
#endif
  }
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
