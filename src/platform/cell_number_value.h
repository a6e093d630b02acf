#pragma once
#include <string_view>

#include "base/cell_value.h"

namespace vlrs {

// The value of a cell whose file writes it as a number: a date when the cell's style shows dates
// and the serial names one (in the 1904 system when `date1904`), the text as it stands when it is
// no number, else the number. Nothing for an empty text.
CellValue CellValueOfNumberText(std::string_view text, bool dateStyle, bool date1904);

}  // namespace vlrs
