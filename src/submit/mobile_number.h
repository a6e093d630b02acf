#pragma once
#include <string>

#include "base/cell_value.h"

namespace vlrs {

// A mobile cell's value as text with every "." and "-" removed: 98-765.43 travels as 9876543.
std::string CleanedNumber(const CellValue& value);

// A row's number is usable when its cell is not empty and the cleaned text reads as a number.
bool IsUsableNumber(const CellValue& value, const std::string& cleaned);

}  // namespace vlrs
