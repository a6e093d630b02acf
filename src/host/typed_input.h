#pragma once
#include <string>
#include <string_view>

#include "base/cell_value.h"

namespace vlrs {

// What typing a text into a cell gives, as the host reads it.
struct TypedInput {
  CellValue value;
  std::string formula;       // "=..." typed: the formula text, with no value until it is calculated
  std::string numberFormat;  // the format typing gives a General cell ("0%", "m/d/yyyy"); empty = keep
  bool operator==(const TypedInput&) const = default;
};

// Numbers ("12", "-3", "1.5", "1e3", "0091" -> 91, "1,234", "$12.50"), percentages ("50%"), dates and
// times ("12/18/2026", "12/18/2026 13:05", "1:05 PM", "18-Dec-2026"), TRUE/FALSE in any case, "=..."
// formulas and "'..." forced text; anything else is the text as typed. A cell formatted as text ("@")
// keeps every input as text.
TypedInput InterpretTyped(std::string_view text, std::string_view cellFormat = "General");

}  // namespace vlrs
