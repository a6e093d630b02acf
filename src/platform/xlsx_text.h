#pragma once
#include <string>

namespace vlrs {

// Undoes the "_xHHHH_" escapes with which workbook files carry characters XML cannot ("_x000D_" is a
// carriage return, "_x005F_" an underscore), in place. Text without them is left alone.
void DecodeXmlCharEscapes(std::string& text);

}  // namespace vlrs
