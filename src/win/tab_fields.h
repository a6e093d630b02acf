#pragma once
// The line format of the Windows adapters' text files: fields separated by tabs, lines by line
// feeds, both (and the backslash) escaped inside a field.
#include <string>
#include <string_view>
#include <vector>

namespace vlrs::win {

// Appends a tab and the field.
void AppendField(std::string& line, std::string_view field);
// The fields of one line (without its line feed).
std::vector<std::string> SplitFields(std::string_view line);

}  // namespace vlrs::win
