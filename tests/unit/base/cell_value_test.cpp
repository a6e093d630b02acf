/*
 * Pins the text each kind of CellValue converts to and shows that a value's kind takes part in
 * equality. Expected results are literal strings, so a change in number or date formatting fails
 * here.
 */
#include "base/cell_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

TEST(CellValueToText, ConvertsEachKindAsTheSystemDoes) {
  // Magnitude and midnight choose the form: 919876543210 stays plain while 1e15 becomes "1E+15". A
  // date at midnight loses its time, and a time on 1899-12-30 loses its date.
  const std::vector<std::pair<CellValue, std::string>> cases = {
      {CellValue(), ""},
      {CellValue::Number(919876543210.0), "919876543210"},
      {CellValue::Number(12.5), "12.5"},
      {CellValue::Number(-3), "-3"},
      {CellValue::Number(1e15), "1E+15"},
      {CellValue::Number(1e-5), "1E-05"},
      {CellValue::Date({2026, 12, 18, 13, 5, 30}), "12/18/2026 1:05:30 PM"},
      {CellValue::Date({2026, 12, 18, 0, 0, 0}), "12/18/2026"},
      {CellValue::Date({1899, 12, 30, 9, 0, 0}), "9:00:00 AM"},
      {CellValue::Text(" kept as is "), " kept as is "},
      {CellValue::Text(""), ""},
      {CellValue::Boolean(true), "True"},
      {CellValue::Boolean(false), "False"},
      {CellValue::Error("#N/A"), "#N/A"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ValueToText(value), text);
  }
}

TEST(CellValueToText, KindsAreDistinct) {
  EXPECT_TRUE(CellValue().isEmpty());
  EXPECT_EQ(CellValue::Number(1).kind(), CellValue::Kind::Number);
  EXPECT_EQ(CellValue::Text("1").kind(), CellValue::Kind::Text);
  EXPECT_NE(CellValue::Number(1), CellValue::Text("1"));
  // A text of length zero is still a Text value and must not compare equal to an empty cell.
  EXPECT_NE(CellValue::Text(""), CellValue());
  EXPECT_EQ(CellValue::Error("#DIV/0!"), CellValue::Error("#DIV/0!"));
}

}  // namespace
}  // namespace vlrs
