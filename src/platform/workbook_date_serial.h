#pragma once
#include <optional>
#include <string_view>

#include "base/date_time.h"

namespace vlrs {

// Day serials as workbook files store them. The 1900 system counts 1 = 1 January 1900 and keeps the
// fictitious 29 February 1900 as day 60, so its serials below 60 are one day later than a plain count
// of days; serials in [0, 1) are times of day (day 0 = 30 December 1899). The 1904 system counts
// 0 = 1 January 1904 without a gap.

// The moment a serial names; nothing for day 60 of the 1900 system (a day that never was), for
// negative serials and beyond 31 December 9999. Callers keep such a cell as its number.
std::optional<LocalDateTime> DateFromFileSerial(double serial, bool date1904);

// The 1900-system serial written for a moment (the inverse of DateFromFileSerial); nothing for
// moments before 30 December 1899, which a workbook file cannot hold as a date.
std::optional<double> FileSerialFromDate(const LocalDateTime& t);

// "2024-03-05", "2024-03-05T10:20:30[.fff][Z|+hh:mm]" and "10:20:30" (a time of day on day 0), as
// date cells of .xlsx files and the date cells of .xls files carry them; a zone suffix is dropped
// (the cell shows the wall-clock time written). Nothing for anything else or an invalid date.
std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text);

}  // namespace vlrs
