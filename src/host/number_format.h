#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "base/cell_value.h"

namespace vlrs {

// The text a cell shows for its value under a number format code, as the host displays it in a
// standard-width column:
// - "General": numbers in at most 11 characters (123456789012 -> "1.23457E+11", 0.000012345 ->
//   "1.2345E-05"), dates in the system's short form, booleans "TRUE"/"FALSE";
// - digit formats 0, 0.00, #,##0, #,##0.00, percent 0% and 0.00%, exponent 0.00E+00;
// - date and time formats (m/d/yyyy, d-mmm-yy, mm/dd/yyyy hh:mm, h:mm AM/PM, [h]:mm:ss ...);
// - "@" (text), sections "positive;negative;zero;text", literal text in quotes, backslash escapes,
//   "_x" as a space; colours and locale tags in brackets are ignored.
// Texts and errors show as they are unless a text section says otherwise; never throws.
std::string FormatCellText(const CellValue& value, std::string_view formatCode);

// A number format code read once, for formatting many cells with it.
class NumberFormat {
 public:
  explicit NumberFormat(std::string_view code = "General");
  ~NumberFormat();
  NumberFormat(NumberFormat&&) noexcept;
  NumberFormat& operator=(NumberFormat&&) noexcept;

  const std::string& code() const;
  // FormatCellText with this code.
  std::string format(const CellValue& value) const;
  bool isDateTime() const;

 private:
  struct Impl;
  std::string formatNumber(double x) const;
  std::string formatText(const std::string& text) const;
  std::unique_ptr<Impl> impl_;
};

// The code of a built-in number format id (0 .. 49) as the en-US host shows it: 0 "General",
// 14 "m/d/yyyy", 49 "@" ...; "General" for ids without a code.
std::string BuiltinNumberFormat(int id);

// True when the format shows numbers as dates or times (m/d/yyyy, h:mm, [h]:mm:ss ...).
bool IsDateTimeFormat(std::string_view formatCode);

}  // namespace vlrs
