#pragma once
#include <string>
#include <string_view>

#include "base/cell_value.h"

namespace vlrs {

// A mobile cell's value as text with every "." and "-" removed: 98-765.43
// travels as 9876543. A number cell gives all its digits (447700900001, not "4.477009E+11").
std::string CleanedNumber(const CellValue& value);

// A row's number is usable when its cell is not empty and the cleaned text, blanks at its ends aside,
// is digits with an optional leading "+": "4477009E+11", what an exponent form leaves, is none.
bool IsUsableNumber(const CellValue& value, const std::string& cleaned);
bool IsMobileDigits(std::string_view cleaned);

}  // namespace vlrs
