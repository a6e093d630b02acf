/*
 * Words the message that names the cell and tells the user how to get it calculated.
 */
#include "formkit/uncalculated_formula.h"

namespace vlrs {

std::string UncalculatedFormulaText(const CellAddress& cell) {
  return "Cell " + CellAddressText(cell) +
         " holds a formula that was never calculated. Open and save the workbook in a spreadsheet program, "
         "then try again.";
}

}  // namespace vlrs
