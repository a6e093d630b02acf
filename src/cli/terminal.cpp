/*
 * Asks questions on the terminal and reads text files for the command line. Prompts go to standard
 * error, which keeps them out of redirected standard output, and answers come from standard input.
 * Both file readers open through one helper and drop one line break at the end; their failures
 * become CliError.
 */
#include "cli/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "base/utf8.h"
#include "cli/cli_error.h"

namespace vlrs::cli {

namespace {

// Turns echo off on standard input for its lifetime.
class EchoOff {
 public:
  EchoOff() {
    // This fails when standard input is not a terminal; active_ then stays false and the
    // destructor restores nothing.
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards input the terminal has received but nobody has read yet.
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

std::string StripLineEnd(std::string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  // The order matters: "abc\r\n" loses '\n' and then '\r', giving "abc".
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

std::ifstream OpenOrThrow(const std::string& what, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CliError("cannot read " + what + " " + path + ": " + std::strerror(errno));
  return in;
}

}  // namespace

Terminal Terminal::Detect() {
  Terminal t;
  t.input = ::isatty(STDIN_FILENO) == 1;
  t.error = ::isatty(STDERR_FILENO) == 1;
  return t;
}

std::optional<std::string> ReadAnswerLine(std::string_view prompt, bool echo) {
  std::cout.flush();
  std::cerr << prompt;
  std::cerr.flush();
  std::string line;
  bool got = false;
  if (echo) {
    got = static_cast<bool>(std::getline(std::cin, line));
  } else {
    EchoOff quiet;
    got = static_cast<bool>(std::getline(std::cin, line));
    // The user's Enter was not echoed either, so the cursor is moved to the next line here.
    std::cerr << '\n';
  }
  if (!got) return std::nullopt;
  return StripLineEnd(std::move(line));
}

std::string ReadFirstLine(const std::string& what, const std::string& path) {
  std::ifstream in = OpenOrThrow(what, path);
  std::string line;
  std::getline(in, line);
  // An empty file sets only the end and fail bits, so it gives an empty string and no error.
  if (in.bad()) throw CliError("cannot read " + what + " " + path);
  return StripLineEnd(std::move(line));
}

std::string ReadTextFile(const std::string& what, const std::string& path) {
  std::ifstream in = OpenOrThrow(what, path);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw CliError("cannot read " + what + " " + path);
  RequireUtf8(what + " " + path, text);
  return StripLineEnd(std::move(text));
}

void RequireUtf8(const std::string& what, std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8At(text, pos);
    // Positions start at 0 but the message counts from 1: a bad first byte is "byte 1".
    if (!step.valid) throw CliError(what + " is not UTF-8 text (byte " + std::to_string(pos + 1) + ")");
    pos += step.length;
  }
}

}  // namespace vlrs::cli
