// Moving the relative references of a shared formula to the cells it covers.
#include <gtest/gtest.h>

#include "platform/xlsx_formula.h"

namespace vlrs {
namespace {

// rows and columns say how far the covered cell lies from the one the formula was written for.
// Either may be negative: A1 with rows -1 would land on row 0, so the case expects #REF!.
struct ShiftCase {
  const char* formula;
  int rows;
  int columns;
  const char* expected;
};

class FormulaShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(FormulaShift, MovesRelativeReferencesOnly) {
  const ShiftCase& c = GetParam();
  EXPECT_EQ(ShiftFormulaReferences(c.formula, c.rows, c.columns), c.expected) << c.formula;
}

// A $ pins only the part it precedes: A$1*$B2 moved by 1, 1 gives B$1*$B3. Lookalikes must stay:
// text in quotes, sheet names, LOG10, 1E5 and table columns. In the last case the l2 after the
// two-byte letter belongs to the sheet name, not to a cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaShift,
    testing::Values(ShiftCase{"A1*2", 1, 0, "A2*2"}, ShiftCase{"$A$1+A1", 2, 1, "$A$1+B3"},
                    ShiftCase{"A$1*$B2", 1, 1, "B$1*$B3"}, ShiftCase{"SUM(A1:B2)", 1, 1, "SUM(B2:C3)"},
                    ShiftCase{"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
                    ShiftCase{"\"say \"\"A1\"\"\"&B1", 1, 0, "\"say \"\"A1\"\"\"&B2"},
                    ShiftCase{"'Sheet A1'!A1", 1, 0, "'Sheet A1'!A2"},
                    ShiftCase{"Sheet1!A1", 0, 1, "Sheet1!B1"}, ShiftCase{"LOG10(A1)", 1, 0, "LOG10(A2)"},
                    ShiftCase{"TRUE+A1", 1, 0, "TRUE+A2"}, ShiftCase{"1E5+A1", 1, 0, "1E5+A2"},
                    ShiftCase{"Table1[Col A1]+A1", 1, 0, "Table1[Col A1]+A2"},
                    ShiftCase{"A1", -1, 0, "#REF!"}, ShiftCase{"XFD1", 0, 1, "#REF!"},
                    ShiftCase{"Z9", 0, 1, "AA9"}, ShiftCase{"Kalk\xC3\xBCl2!A1", 1, 0, "Kalk\xC3\xBCl2!A2"}));

}  // namespace
}  // namespace vlrs
