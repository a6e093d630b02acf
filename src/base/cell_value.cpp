/*
 * Turns a cell value into text by switching on its kind, so each accessor reads the alternative
 * actually held; an empty cell and an empty text both give "".
 */
#include "base/cell_value.h"

#include "base/number_text.h"

namespace vlrs {

std::string ValueToText(const CellValue& v) {
  switch (v.kind()) {
    case CellValue::Kind::Empty:
      return {};
    case CellValue::Kind::Number:
      return NumberToText(v.number());
    case CellValue::Kind::DateTime:
      return SystemDateTimeText(v.date());
    case CellValue::Kind::Text:
      return v.text();
    case CellValue::Kind::Boolean:
      return v.boolean() ? "True" : "False";
    case CellValue::Kind::Error:
      return v.error().text;
  }
  return {};
}

}  // namespace vlrs
