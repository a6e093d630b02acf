/*
 * Checks what the bulk send takes from a number cell and how it finds that cell. Each value goes
 * through CleanedNumber, and the cleaned text goes with the original value to IsUsableNumber, so a
 * case states both results. ColumnCells turns a column name into cell addresses for given rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.h"
#include "submit/column_cells.h"
#include "submit/mobile_number.h"

namespace vlrs {
namespace {

// cleaned holds the expected text for refused values as well: "44+20" stays as it is and is then
// judged unusable.
struct NumberCase {
  CellValue value;
  std::string cleaned;
  bool usable;
};

TEST(MobileNumber, CleanedAndJudged) {
  const NumberCase cases[] = {
      {CellValue::Text("98-765.43"), "9876543", true},
      {CellValue::Number(9876543210), "9876543210", true},
      // A number cell gives all its digits; beyond what a double holds exactly it is no number.
      {CellValue::Number(4.477009E+11), "447700900000", true},
      {CellValue::Number(1e15), "1000000000000000", true},
      {CellValue::Number(9007199254740992.0), "9007199254740992", true},  // the last exact one
      {CellValue::Number(0), "0", true},
      {CellValue::Number(-447700900001), "447700900001", true},
      {CellValue::Number(98765.43), "9876543", true},
      {CellValue::Number(1.5e20), "15E+20", false},
      // Text in exponent form leaves letters and a "+" inside: no number.
      {CellValue::Text("4.477009E+11"), "4477009E+11", false},
      {CellValue::Text("1e5"), "1e5", false},
      {CellValue::Text("+"), "+", false},
      {CellValue::Text("44+20"), "44+20", false},
      {CellValue::Text(" 0091 98765 "), " 0091 98765 ", false},
      {CellValue::Text(" 009198765 "), " 009198765 ", true},
      {CellValue::Text("+44-20"), "+4420", true},
      {CellValue::Text("abc"), "abc", false},
      {CellValue::Text(""), "", false},
      {CellValue::Text("--"), "", false},
      {CellValue(), "", false},
      {CellValue::Boolean(true), "True", false},
  };
  for (const auto& c : cases) {
    const std::string cleaned = CleanedNumber(c.value);
    EXPECT_EQ(cleaned, c.cleaned);
    EXPECT_EQ(IsUsableNumber(c.value, cleaned), c.usable) << c.cleaned;
  }
}

// Letters count in base 26 with A as 1, in either case: "iv" is 9 * 26 + 22 = 256. A leading "$"
// is passed over.
TEST(ColumnCells, AddressesRowsOfTheColumn) {
  EXPECT_EQ(ColumnCells("B").at(7), (CellAddress{7, 2}));
  EXPECT_EQ(ColumnCells("iv").at(1), (CellAddress{1, 256}));
  EXPECT_EQ(ColumnCells("$C").at(3), (CellAddress{3, 3}));
}

// "IW" would be column 257, one past "IV". Row 0 fails as well, even under a good column name.
TEST(ColumnCells, NamesThatAreNoColumnFailAsTheHostFails) {
  EXPECT_THROW(ColumnCells("IW").at(2), RuntimeError);
  EXPECT_THROW(ColumnCells("1").at(2), RuntimeError);
  EXPECT_THROW(ColumnCells("Select").at(2), RuntimeError);
  EXPECT_THROW(ColumnCells("B").at(0), RuntimeError);
  EXPECT_THROW(ColumnCells("").at(5), RuntimeError);
}

}  // namespace
}  // namespace vlrs
