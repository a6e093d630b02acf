/*
 * Writes and splits tab-separated lines, escaping separators so that a field survives the round
 * trip.
 */
#include "win/tab_fields.h"

namespace vlrs::win {

// The tab comes first, so callers put the line's first field in directly.
void AppendField(std::string& line, std::string_view field) {
  line += '\t';
  for (char c : field) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += c;
    }
  }
}

std::vector<std::string> SplitFields(std::string_view line) {
  // Starting with one empty field means even an empty line yields fields[0].
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\t') {
      fields.emplace_back();
    } else if (c == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      // An unknown escape yields the character itself, which also covers the doubled backslash.
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace vlrs::win
