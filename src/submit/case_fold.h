#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// A text in lower case for comparisons that ignore letter case: the ASCII letters and the letters
// of Windows-1252 (À to Þ, Œ, Š, Ž, Ÿ) become their small forms; everything else, invalid bytes
// included, stays as it is.
std::string FoldCase(std::string_view utf8);

}  // namespace vlrs
