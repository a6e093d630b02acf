#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// Column placeholders of a row-wise template, in the order written, repeats included: one character
// between two "#" signs, spaces between the signs ignored ("# B #" names B). Two-letter names and "##"
// are no placeholders; after a miss the scan goes on from the second "#", so it may open the next one.
std::vector<std::string> ScanPlaceholders(std::string_view templateText);

// Placeholders of a grouped or filtered template: the text between each pair of "#" signs with every
// space removed, of any length ("#AB#" names AB, "##" names nothing, "#Due date#" names "Duedate");
// the scan goes on after the second "#" of each pair. Names are not checked here: one that is no
// column fails where its cells are read.
std::vector<std::string> ScanNamedPlaceholders(std::string_view text);

// The text a placeholder is replaced by in the composed message: "#" + name + "#".
std::string PlaceholderToken(std::string_view name);

}  // namespace vlrs
