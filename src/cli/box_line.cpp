/*
 * Flattens message-box text for the console: OneLine cuts a text at its line breaks and rejoins
 * the trimmed pieces, and BoxLine puts the title in front.
 */
#include "cli/box_line.h"

#include "ui/ui_port.h"

namespace vlrs::cli {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    // CR and LF each end a line, so "a\r\nb" gives "a", "" and "b"; the empty piece drops out and
    // the result is "a / b".
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(start, end - start));
    if (!line.empty()) {
      if (!out.empty()) out += " / ";
      out += line;
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

std::string BoxLine(std::string_view title, std::string_view text) {
  const std::string_view shownTitle = title.empty() ? ui::kApplicationTitle : title;
  return std::string(shownTitle) + ": " + OneLine(text);
}

}  // namespace vlrs::cli
