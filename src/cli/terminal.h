#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs::cli {

// Which of the standard streams are terminals.
struct Terminal {
  bool input = false;  // questions and passwords may be asked
  bool error = false;  // progress is drawn as a bar
  static Terminal Detect();
};

// Reads one line from standard input after printing the prompt on standard error; nothing at end of
// input. With `echo` false the typed characters are not shown (a password).
std::optional<std::string> ReadAnswerLine(std::string_view prompt, bool echo);

// The first line of a file, without its line break. Throws CliError when the file cannot be read.
std::string ReadFirstLine(const std::string& what, const std::string& path);

// A whole text file as UTF-8; a single line break at its end is dropped (editors add one).
// Throws CliError when the file cannot be read or is not UTF-8 text.
std::string ReadTextFile(const std::string& what, const std::string& path);

// Throws CliError naming `what` when the text is not valid UTF-8 (the forms hold UTF-8 only).
void RequireUtf8(const std::string& what, std::string_view text);

}  // namespace vlrs::cli
