/*
 * Parses the command line's dates and times by moving one position through the text: each helper
 * reads at pos and advances it only past what it accepted, and the first mismatch ends the parse
 * with nothing. Both parsers require the whole text to be used up, so trailing characters are
 * refused.
 */
#include "cli/schedule_text.h"

#include <cctype>

#include "base/date_time.h"

namespace vlrs::cli {

namespace {

// Reads 1 to maxDigits digits at pos.
std::optional<int> Digits(std::string_view s, std::size_t& pos, std::size_t maxDigits) {
  std::size_t n = 0;
  int value = 0;
  // The cast keeps isdigit defined for negative char values. Digits past maxDigits stay unread:
  // "123/" with a limit of 2 gives 12, and the caller then fails on the missing '/'.
  while (pos < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  if (n == 0) return std::nullopt;
  return value;
}

bool Take(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
}

}  // namespace

std::optional<ScheduleText> ParseScheduleText(std::string_view text) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  const auto month = Digits(text, pos, 2);
  if (!month || !Take(text, pos, '/')) return std::nullopt;
  const auto day = Digits(text, pos, 2);
  if (!day || !Take(text, pos, '/')) return std::nullopt;
  const std::size_t yearStart = pos;
  const auto year = Digits(text, pos, 4);
  // Digits also accepts fewer than four, so the width is checked: "12/18/26" is refused, not read
  // as year 26.
  if (!year || pos - yearStart != 4) return std::nullopt;
  // SkipBlanks accepts no blank at all, so the one required here is tested first.
  if (pos >= text.size() || text[pos] != ' ') return std::nullopt;
  SkipBlanks(text, pos);
  const auto hour = Digits(text, pos, 2);
  if (!hour || !Take(text, pos, ':')) return std::nullopt;
  const std::size_t minuteStart = pos;
  const auto minute = Digits(text, pos, 2);
  if (!minute || pos - minuteStart != 2) return std::nullopt;
  SkipBlanks(text, pos);
  if (pos + 2 > text.size()) return std::nullopt;
  const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
  const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
  if ((a != 'A' && a != 'P') || m != 'M') return std::nullopt;
  pos += 2;
  SkipBlanks(text, pos);
  if (pos != text.size()) return std::nullopt;

  if (!IsValidDate(*year, *month, *day)) return std::nullopt;
  // Twelve-hour clock: hours 0 and 13 are refused, and so is minute 58.
  if (*hour < 1 || *hour > 12 || *minute > 59 || *minute % 5 != 0) return std::nullopt;

  ScheduleText s;
  s.year = *year;
  s.month = *month;
  s.day = *day;
  // The entry is rebuilt from the numbers to match the list's spelling: "01:05 pm" becomes "1:05
  // PM".
  const char* two = *minute < 10 ? "0" : "";
  s.timeEntry = std::to_string(*hour) + ":" + two + std::to_string(*minute) + (a == 'A' ? " AM" : " PM");
  return s;
}

std::optional<DayText> ParseDayText(std::string_view text) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  const auto month = Digits(text, pos, 2);
  if (!month || !Take(text, pos, '/')) return std::nullopt;
  const auto day = Digits(text, pos, 2);
  if (!day || !Take(text, pos, '/')) return std::nullopt;
  const std::size_t yearStart = pos;
  const auto year = Digits(text, pos, 4);
  if (!year || pos - yearStart != 4) return std::nullopt;
  SkipBlanks(text, pos);
  if (pos != text.size() || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return DayText{*year, *month, *day};
}

}  // namespace vlrs::cli
