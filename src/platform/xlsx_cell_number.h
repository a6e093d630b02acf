#pragma once
#include <optional>
#include <string_view>

namespace vlrs {

// The number a worksheet writes as a cell's value (or an attribute): white space around it, an
// optional '+', then what std::from_chars reads as a whole. Plain integers and decimals of up to
// 15-16 significant digits, nearly every value a sheet holds, take a shorter road to the same double.
std::optional<double> ParseCellNumber(std::string_view s);

}  // namespace vlrs
