#pragma once
#include <string>

#include "base/column_letters.h"

namespace vlrs {

// What a send or a fill says of a formula cell without a last result: its value is unknown, so
// nothing may go out or be written from it. "Cell G2 holds a formula that was never calculated. Open
// and save the workbook in a spreadsheet program, then try again."
std::string UncalculatedFormulaText(const CellAddress& cell);

}  // namespace vlrs
