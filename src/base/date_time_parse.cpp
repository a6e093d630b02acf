/*
 * Reads a date, a time or both from text. ParseDateTime trims the text and hands one
 * DateTimeReader to ReadDate and then ReadTime; the reader's position is the state they share, and
 * each step continues where the last one stopped. ReadDate puts the position back when it finds no
 * date, so that the same characters can be tried as a time. A result is given only when the whole
 * text has been used up.
 */
#include <optional>
#include <string_view>

#include "base/date_time.h"
#include "base/text.h"

namespace vlrs {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads the en-US date and time forms left to right.
class DateTimeReader {
 public:
  explicit DateTimeReader(std::string_view text) : s_(text) {}

  bool atEnd() const { return pos_ >= s_.size(); }
  char peek() const { return atEnd() ? '\0' : s_[pos_]; }
  std::size_t position() const { return pos_; }
  void rewind(std::size_t pos) { pos_ = pos; }

  // c must be a real character, since '\0' would match the end of the text and move the position
  // past it.
  bool eat(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  bool skipSpaces() {
    const auto start = pos_;
    while (peek() == ' ') ++pos_;
    return pos_ > start;
  }

  // A run of up to maxDigits digits; nothing when there is no digit or the run is longer.
  std::optional<int> number(std::size_t maxDigits, std::size_t* digits = nullptr) {
    const auto start = pos_;
    int value = 0;
    while (IsDigit(peek()) && pos_ - start < maxDigits) value = value * 10 + (s_[pos_++] - '0');
    // A digit still waiting means the run is too long. The position goes back to the start, so a
    // failed read consumes nothing. Callers ask for at most 4 digits, which keeps value far from
    // overflow.
    if (pos_ == start || IsDigit(peek())) {
      pos_ = start;
      return std::nullopt;
    }
    if (digits) *digits = pos_ - start;
    return value;
  }

  // Empty when no letter follows; ReadTime takes that as no AM/PM marker.
  std::string_view word() {
    const auto start = pos_;
    while (IsLetter(peek())) ++pos_;
    return s_.substr(start, pos_ - start);
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

struct Date {
  int year;
  int month;
  int day;
};

// Two-digit years fall in 1930..2029, as the system's short date window does.
std::optional<int> ReadYear(DateTimeReader& r) {
  std::size_t digits = 0;
  const auto year = r.number(4, &digits);
  if (!year) return std::nullopt;
  // The number of digits decides, not the value: "29" is 2029 and "30" is 1930, but "0029" is the
  // year 29, which is how ShortDate writes it.
  if (digits <= 2) return *year < 30 ? 2000 + *year : 1900 + *year;
  return year;
}

std::optional<Date> Checked(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

// "December 18, 2026" / "Dec 18 2026"
std::optional<Date> ReadMonthFirst(DateTimeReader& r) {
  const int month = MonthFromName(r.word());
  if (month == 0 || !r.skipSpaces()) return std::nullopt;
  const auto day = r.number(2);
  if (!day) return std::nullopt;
  const bool comma = r.eat(',');
  // A comma alone is enough to part day and year, so "December 18,2026" is read too.
  if (!r.skipSpaces() && !comma) return std::nullopt;
  const auto year = ReadYear(r);
  if (!year) return std::nullopt;
  return Checked(*year, month, *day);
}

// "12/18/2026", "12-18-2026", "2026-12-18", "18-Dec-2026", "18 December 2026"
std::optional<Date> ReadNumberFirst(DateTimeReader& r) {
  std::size_t firstDigits = 0;
  const auto first = r.number(4, &firstDigits);
  if (!first) return std::nullopt;
  const char sep = r.peek();
  if (sep == '/' || sep == '-') {
    r.eat(sep);
    if (sep == '-' && IsLetter(r.peek())) {
      const int month = MonthFromName(r.word());
      if (month == 0 || !r.eat('-')) return std::nullopt;
      const auto year = ReadYear(r);
      if (!year) return std::nullopt;
      return Checked(*year, month, *first);
    }
    const auto second = r.number(2);
    // Both separators must be the same; "12/18-2026" is no date.
    if (!second || !r.eat(sep)) return std::nullopt;
    // Four digits in front mean year, month, day, and that order is taken with hyphens only.
    if (firstDigits == 4) {
      if (sep != '-') return std::nullopt;
      const auto day = r.number(2);
      if (!day) return std::nullopt;
      return Checked(*first, *second, *day);
    }
    const auto year = ReadYear(r);
    if (!year) return std::nullopt;
    return Checked(*year, *first, *second);
  }
  // "10 AM" gets in here as well; "AM" is no month name, so the read fails and ReadDate rewinds
  // for the time.
  if (firstDigits <= 2 && r.skipSpaces() && IsLetter(r.peek())) {
    const int month = MonthFromName(r.word());
    if (month == 0) return std::nullopt;
    const bool comma = r.eat(',');
    if (!r.skipSpaces() && !comma) return std::nullopt;
    const auto year = ReadYear(r);
    if (!year) return std::nullopt;
    return Checked(*year, month, *first);
  }
  return std::nullopt;
}

std::optional<Date> ReadDate(DateTimeReader& r) {
  const auto start = r.position();
  auto date = IsLetter(r.peek()) ? ReadMonthFirst(r) : ReadNumberFirst(r);
  if (!date) r.rewind(start);
  return date;
}

// "h:mm", "h:mm:ss", "h AM", each with an optional AM/PM ("A"/"P" too), any letter case.
bool ReadTime(DateTimeReader& r, LocalDateTime& t) {
  const auto hour = r.number(2);
  if (!hour) return false;
  int minute = 0;
  int second = 0;
  bool hasMinutes = false;
  if (r.eat(':')) {
    const auto m = r.number(2);
    if (!m) return false;
    minute = *m;
    hasMinutes = true;
    if (r.eat(':')) {
      const auto sec = r.number(2);
      if (!sec) return false;
      second = *sec;
    }
  }
  r.skipSpaces();
  const auto marker = r.word();
  int h = *hour;
  if (!marker.empty()) {
    const bool am = EqualsIgnoreCaseAscii(marker, "AM") || EqualsIgnoreCaseAscii(marker, "A");
    const bool pm = EqualsIgnoreCaseAscii(marker, "PM") || EqualsIgnoreCaseAscii(marker, "P");
    if ((!am && !pm) || h > 12) return false;
    // 12 counts as 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12 and 1 PM gives
    // 13.
    if (h == 12) h = 0;
    if (pm) h += 12;
  } else if (!hasMinutes) {
    return false;
  }
  if (h > 23 || minute > 59 || second > 59) return false;
  t.hour = h;
  t.minute = minute;
  t.second = second;
  return true;
}

}  // namespace

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
  // The reader only views this string, so it must stay alive until the end of the function.
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  DateTimeReader r(trimmed);
  LocalDateTime t;  // day 0 unless a date is given
  if (const auto date = ReadDate(r)) {
    t.year = date->year;
    t.month = date->month;
    t.day = date->day;
    if (r.atEnd()) return t;
    // Date and time must be parted by blanks or a single "T", as in "2026-12-18T10:30".
    if (!r.skipSpaces() && !r.eat('T')) return std::nullopt;
  }
  if (!ReadTime(r, t)) return std::nullopt;
  r.skipSpaces();
  if (!r.atEnd()) return std::nullopt;
  return t;
}

}  // namespace vlrs
