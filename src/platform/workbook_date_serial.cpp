/*
 * Converts ISO text to LocalDateTime, and LocalDateTime to and from the serial numbers in a
 * workbook. The file's 1900 system counts a 29 February 1900 that never existed, while FromSerial
 * and ToSerial use a plain count of real days. The two counts differ by one from 1 January to 28
 * February 1900 and agree from serial 61 on, so each direction shifts only that early range.
 */
#include "platform/workbook_date_serial.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vlrs {

namespace {

constexpr double kFictitiousLeapDay = 60;    // "29 February 1900" of the 1900 system
constexpr double kFirstRealMarchDay = 61;    // 1 March 1900 in both the file and the plain count
constexpr double kDays1904Offset = 1462;     // plain serial of 1 January 1904
constexpr double kLastSerial1900 = 2958466;  // 1 January 10000 in the 1900 system

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only ever clears ok, so a caller can read several fields and test it once at the end.
int Digits(std::string_view s, std::size_t pos, std::size_t count, bool& ok) {
  if (pos + count > s.size()) {
    ok = false;
    return 0;
  }
  int n = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!IsDigit(s[i])) ok = false;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

}  // namespace

std::optional<LocalDateTime> ParseIsoDateTime(std::string_view s) {
  bool ok = true;
  LocalDateTime t;
  std::size_t pos = 0;
  // Text without a date in front is read as a time from position 0.
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    t.year = Digits(s, 0, 4, ok);
    t.month = Digits(s, 5, 2, ok);
    t.day = Digits(s, 8, 2, ok);
    pos = 10;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
      ++pos;
    } else if (pos == s.size()) {
      if (!ok || !IsValidDate(t.year, t.month, t.day)) return std::nullopt;
      return t;
    } else {
      return std::nullopt;
    }
  }
  if (s.size() < pos + 5 || s[pos + 2] != ':') return std::nullopt;
  t.hour = Digits(s, pos, 2, ok);
  t.minute = Digits(s, pos + 3, 2, ok);
  pos += 5;
  if (pos < s.size() && s[pos] == ':') {
    t.second = Digits(s, pos + 1, 2, ok);
    // With digits missing, as in "12:30:5", pos passes the end; ok is false by then and the later
    // tests check pos first.
    pos += 3;
  }
  double fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    std::size_t end = pos + 1;
    while (end < s.size() && IsDigit(s[end])) ++end;
    fraction = std::strtod(std::string(s.substr(pos, end - pos)).c_str(), nullptr);
    pos = end;
  }
  // A zone suffix is dropped: the cell shows the wall-clock time written.
  if (pos < s.size() && !(s[pos] == 'Z' || s[pos] == '+' || s[pos] == '-')) return std::nullopt;
  if (!ok || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  if (!IsValidDateTime(t)) return std::nullopt;
  // Rounds to the nearest second after validation, so 23:59:59.5 carries into the next day.
  if (fraction >= 0.5) t = AddSeconds(t, 1);
  return t;
}

std::optional<LocalDateTime> DateFromFileSerial(double serial, bool date1904) {
  if (!std::isfinite(serial) || serial < 0) return std::nullopt;
  double plain = serial;
  if (date1904) {
    // Serial 0 becomes 1462, which is 1 January 1904.
    plain = serial + kDays1904Offset;
  } else if (serial >= kFictitiousLeapDay && serial < kFirstRealMarchDay) {
    return std::nullopt;
  } else if (serial >= 1 && serial < kFictitiousLeapDay) {
    // Serial 1 becomes 2 (1 January 1900) and 59 becomes 60 (28 February). Below 1 it is a time of
    // day and stays.
    plain = serial + 1;
  }
  // Tested after the shift, so one limit serves both date systems.
  if (plain >= kLastSerial1900) return std::nullopt;
  return FromSerial(plain);
}

std::optional<double> FileSerialFromDate(const LocalDateTime& t) {
  const double plain = ToSerial(t);
  if (plain < 0) return std::nullopt;
  if (plain < 1) return plain;  // a time of day
  // Undoes the shift above: plain 60, 28 February 1900, is written as 59.
  if (plain < kFirstRealMarchDay) return plain - 1;
  return plain;
}

}  // namespace vlrs
