/*
 * Gives the raw text of a numeric cell a type, trying a date only once the text has parsed as a
 * number.
 */
#include "platform/cell_number_value.h"

#include <string>

#include "platform/workbook_date_serial.h"
#include "platform/xlsx_cell_number.h"

namespace vlrs {

CellValue CellValueOfNumberText(std::string_view text, bool dateStyle, bool date1904) {
  if (text.empty()) return {};
  const auto number = ParseCellNumber(text);
  if (!number) return CellValue::Text(std::string(text));
  if (dateStyle) {
    // A serial that yields no date falls through and stays a number.
    if (const auto date = DateFromFileSerial(*number, date1904)) return CellValue::Date(*date);
  }
  return CellValue::Number(*number);
}

}  // namespace vlrs
