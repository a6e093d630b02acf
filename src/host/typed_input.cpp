/*
 * Decides what a typed text becomes: a value, a formula or plain text, with a number format where
 * the typing implies one. InterpretTyped settles the forced cases first (text cells, apostrophe,
 * equals sign), then tries booleans and hands the trimmed text to one reader after another. A
 * reader that does not recognise the text returns nothing and the next one tries; the first match
 * wins.
 */
#include "host/typed_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/date_time.h"
#include "base/number_text.h"
#include "base/text.h"

namespace vlrs {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "1,234" or "-12,345.5": thousands groups of three digits.
bool IsGroupedNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t lead = 0;
  while (i < t.size() && IsDigit(t[i])) {
    ++i;
    ++lead;
  }
  // One to three digits must come before the first comma, so "1234,567" is refused.
  if (lead == 0 || lead > 3) return false;
  bool grouped = false;
  while (i < t.size() && t[i] == ',') {
    // A comma needs three digits after it, four characters in all; "1,23" stops here.
    if (t.size() - i < 4) return false;
    for (std::size_t k = 1; k <= 3; ++k) {
      if (!IsDigit(t[i + k])) return false;
    }
    i += 4;
    grouped = true;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i;
  }
  // Without a comma the answer is false even for a good number such as "1234"; AsNumber has tried
  // that form already.
  return grouped && i == t.size();
}

bool HasDecimalPoint(std::string_view t) {
  return t.find('.') != std::string_view::npos;
}

std::optional<TypedInput> AsNumber(std::string_view t) {
  if (const auto n = ParseNumber(t); n && std::isfinite(*n)) {
    // The comparison turns -0.0 into plain 0.0, since the two compare equal.
    TypedInput in{CellValue::Number(*n == 0.0 ? 0.0 : *n), {}, {}};
    if (t.find_first_of("eE") != std::string_view::npos) in.numberFormat = "0.00E+00";
    return in;
  }
  if (IsGroupedNumber(t)) {
    const auto n = ParseNumber(RemoveChars(t, ","));
    if (n) return TypedInput{CellValue::Number(*n), {}, HasDecimalPoint(t) ? "#,##0.00" : "#,##0"};
  }
  return std::nullopt;
}

std::optional<TypedInput> AsPercent(std::string_view t) {
  if (t.size() < 2 || t.back() != '%') return std::nullopt;
  const auto body = Trim(t.substr(0, t.size() - 1));
  const auto n = ParseNumber(body);
  if (!n || !std::isfinite(*n) || body.find_first_of("eE") != std::string::npos) return std::nullopt;
  // "12.5%" is stored as 0.125 with "0.00%", and "50%" as 0.5 with "0%".
  return TypedInput{CellValue::Number(*n / 100.0), {}, HasDecimalPoint(body) ? "0.00%" : "0%"};
}

std::optional<TypedInput> AsCurrency(std::string_view t) {
  bool negative = false;
  if (!t.empty() && t.front() == '-') {
    negative = true;
    t.remove_prefix(1);
  }
  if (t.size() < 2 || t.front() != '$') return std::nullopt;
  const std::string body(t.substr(1));
  // A sign is accepted only before the dollar sign: "-$5" gives -5, "$-5" is refused.
  if (body.empty() || !(IsDigit(body.front()) || body.front() == '.')) return std::nullopt;
  const std::string plain = RemoveChars(body, ",");
  // If removing commas changed the text, they must have stood at thousands: "$1,234" passes,
  // "$1,23" does not.
  if (plain != body && !IsGroupedNumber(body)) return std::nullopt;
  const auto n = ParseNumber(plain);
  if (!n || !std::isfinite(*n) || plain.find_first_of("eE") != std::string::npos) return std::nullopt;
  const double v = negative ? -*n : *n;
  return TypedInput{
      CellValue::Number(v), {}, HasDecimalPoint(body) ? "$#,##0.00_);($#,##0.00)" : "$#,##0_);($#,##0)"};
}

std::optional<TypedInput> AsDateTime(std::string_view t) {
  // Only texts that look like dates or times: digits with "/", "-" or ":" or a month name.
  if (t.find_first_of("/-:") == std::string_view::npos && t.find(' ') == std::string_view::npos) {
    return std::nullopt;
  }
  const auto dt = ParseDateTime(t);
  if (!dt) return std::nullopt;
  std::string upper = ToUpperAscii(t);
  bool ampm = false;
  for (const std::string_view suffix : {"AM", "PM"}) {
    if (upper.size() >= 2 && upper.compare(upper.size() - 2, 2, suffix) == 0) {
      // The suffix has to go before the letter scan below, or the letters of "1:05 PM" would count
      // as a month name.
      upper = TrimRight(upper.substr(0, upper.size() - 2));
      ampm = true;
    }
  }
  bool monthName = false;
  for (const char c : upper) monthName = monthName || IsAlpha(c);
  const bool hasDate = monthName || upper.find_first_of("/-") != std::string::npos;
  const auto colons = static_cast<int>(std::count(upper.begin(), upper.end(), ':'));
  const bool hasTime = colons > 0;
  std::string format;
  if (hasDate && !hasTime) {
    format = monthName ? "d-mmm-yy" : "m/d/yyyy";
  } else if (hasDate) {
    // With a date present, seconds and AM/PM do not affect the format; "12/18/2026 1:05 PM" also
    // gets this one.
    format = "m/d/yyyy h:mm";
  } else {
    format = std::string(colons >= 2 ? "h:mm:ss" : "h:mm") + (ampm ? " AM/PM" : "");
  }
  return TypedInput{CellValue::Date(*dt), {}, format};
}

}  // namespace

TypedInput InterpretTyped(std::string_view text, std::string_view cellFormat) {
  if (text.empty()) return {};
  // This comes before the apostrophe test, so a text cell keeps a leading apostrophe as part of
  // its text.
  if (cellFormat == "@") return TypedInput{CellValue::Text(std::string(text)), {}, {}};
  if (text.front() == '\'') return TypedInput{CellValue::Text(std::string(text.substr(1))), {}, {}};
  // A lone "=" is no formula and goes on to the readers below.
  if (text.front() == '=' && text.size() > 1) return TypedInput{CellValue(), std::string(text), {}};

  const std::string t = Trim(text);
  if (EqualsIgnoreCaseAscii(t, "TRUE")) return TypedInput{CellValue::Boolean(true), {}, {}};
  if (EqualsIgnoreCaseAscii(t, "FALSE")) return TypedInput{CellValue::Boolean(false), {}, {}};
  if (!t.empty()) {
    // Numbers go first: "-3" contains a dash and would otherwise get past the first test in
    // AsDateTime.
    if (auto n = AsNumber(t)) return *n;
    if (auto p = AsPercent(t)) return *p;
    if (auto c = AsCurrency(t)) return *c;
    if (auto d = AsDateTime(t)) return *d;
  }
  // Takes the untrimmed input, so spaces around ordinary text survive.
  return TypedInput{CellValue::Text(std::string(text)), {}, {}};
}

}  // namespace vlrs
