#include "app/general_number_text.h"

#include <cmath>
#include <cstdio>

namespace vlrs::qt {

namespace {

constexpr int kMostSignificantDigits = 15;

// "%.*g" in the spreadsheet's spelling: "E" and no zeros after the decimal point.
std::string Significant(double value, int digits, bool exponent) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, exponent ? "%.*E" : "%.*f", digits, value);
  std::string s = buffer;
  const std::size_t e = s.find('E');
  std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
  const std::string power = e == std::string::npos ? std::string() : s.substr(e);
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  if (mantissa == "-0") mantissa = "0";
  return mantissa + power;
}

int SignificantDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find('E'));
  int count = 0;
  bool leading = true;
  for (char c : mantissa) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

}  // namespace

std::string GeneralNumberText(double value, const std::function<bool(const std::string&)>& fits) {
  if (!std::isfinite(value)) return "#NUM!";
  if (value == 0) return fits("0") ? "0" : "#";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Plain digits: the integer part whole, then as many decimals as fit (15 significant digits at most).
  std::string plain;
  if (magnitude < kMostSignificantDigits && magnitude >= -9) {
    const int most = std::max(0, kMostSignificantDigits - 1 - magnitude);
    for (int decimals = most; decimals >= 0 && plain.empty(); --decimals) {
      const std::string s = Significant(value, decimals, false);
      if (s == "0" || s == "-0") break;  // a small number rounded away shows in the exponent form
      if (fits(s)) plain = s;
    }
  }
  std::string exponent;
  for (int digits = kMostSignificantDigits - 1; digits >= 0 && exponent.empty(); --digits) {
    const std::string s = Significant(value, digits, true);
    if (fits(s)) exponent = s;
  }
  // The form that keeps more of the number's digits; the plain one when they keep as many.
  if (!plain.empty() && (exponent.empty() || SignificantDigits(plain) >= SignificantDigits(exponent)))
    return plain;
  if (!exponent.empty()) return exponent;
  std::string hashes = "#";
  while (fits(hashes + "#")) hashes += "#";
  return fits(hashes) ? hashes : std::string();
}

}  // namespace vlrs::qt
