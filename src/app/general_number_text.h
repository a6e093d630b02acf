#pragma once
#include <functional>
#include <string>

namespace vlrs::qt {

// How a spreadsheet shows a number in the General format in a column of a given width: all its
// digits (up to 15 significant) when they fit, else fewer decimals, else the exponent form with as
// many digits as fit ("4.4777E+11"), else "#" signs across the column. `fits` says whether a text
// fits the column.
std::string GeneralNumberText(double value, const std::function<bool(const std::string&)>& fits);

}  // namespace vlrs::qt
