#include "submit/mobile_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/number_text.h"
#include "base/text.h"

namespace vlrs {

namespace {

// Up to here a double holds every integer exactly; a mobile number has at most 15 digits.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

}  // namespace

std::string CleanedNumber(const CellValue& value) {
  if (value.kind() == CellValue::Kind::Number) {
    const double n = std::abs(value.number());
    if (std::isfinite(n) && n == std::floor(n) && n <= kLargestExactInteger) {
      // The whole number's digits, as "%.0f" gives them, without the printf machinery per row.
      char digits[32];
      const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(n)).ptr;
      return std::string(digits, end);
    }
  }
  // A text is cleaned from where it is kept: one copy per row, not two.
  if (value.kind() == CellValue::Kind::Text) return RemoveChars(value.text(), ".-");
  return RemoveChars(ValueToText(value), ".-");
}

bool IsMobileDigits(std::string_view cleaned) {
  if (!cleaned.empty() && cleaned.front() == '+') cleaned.remove_prefix(1);
  if (cleaned.empty()) return false;
  for (const char c : cleaned) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsUsableNumber(const CellValue& value, const std::string& cleaned) {
  // Blanks at the ends are the gateway's to trim, as before.
  return !value.isEmpty() && IsMobileDigits(Trim(cleaned));
}

}  // namespace vlrs
