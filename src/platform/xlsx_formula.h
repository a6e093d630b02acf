#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// Moves the relative references of a formula by a number of rows and columns, as a shared formula of
// a workbook file means it for the cells after its first: "A1*2" moved one row down is "A2*2";
// "$A$1", text in quotes and quoted sheet names stay as they are. A reference moved off the sheet
// becomes "#REF!".
std::string ShiftFormulaReferences(std::string_view formula, int rows, int columns);

}  // namespace vlrs
