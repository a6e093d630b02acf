#pragma once

namespace vlrs {

// Keeps what a library prints on standard error (libxlsxwriter's "[ERROR] ..." lines) out of the
// user's output while it lives: the process's standard error goes to the null device and comes back
// when it ends. Our own message says what went wrong. Held only around the library's calls.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace vlrs
