#pragma once
#include <string>
#include <string_view>

namespace vlrs::cli {

// A text on one line: its lines, trimmed of blanks, joined by " / "; empty lines drop out.
std::string OneLine(std::string_view text);

// How a message box reads on the console: "TITLE: TEXT" (an empty title is the application's).
std::string BoxLine(std::string_view title, std::string_view text);

}  // namespace vlrs::cli
