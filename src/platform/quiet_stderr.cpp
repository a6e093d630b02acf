/*
 * Swaps descriptor 2 for the null device and back, which silences the whole process, not just one
 * stream; saved_ stays -1 when nothing was switched.
 */
#include "platform/quiet_stderr.h"

#include <fcntl.h>

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define VLRS_DUP ::_dup
#define VLRS_DUP2 ::_dup2
#define VLRS_CLOSE ::_close
#define VLRS_OPEN_NULL() ::_open("NUL", _O_WRONLY)
#else
#include <unistd.h>
#define VLRS_DUP ::dup
#define VLRS_DUP2 ::dup2
#define VLRS_CLOSE ::close
#define VLRS_OPEN_NULL() ::open("/dev/null", O_WRONLY | O_CLOEXEC)
#endif

namespace vlrs {

namespace {
constexpr int kStderr = 2;
}

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int null = VLRS_OPEN_NULL();
  if (null < 0) return;
  saved_ = VLRS_DUP(kStderr);
  if (saved_ >= 0 && VLRS_DUP2(null, kStderr) < 0) {
    VLRS_CLOSE(saved_);
    saved_ = -1;
  }
  VLRS_CLOSE(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  // Flushed while the null device is still in place, so silenced text cannot surface afterwards.
  std::fflush(stderr);
  VLRS_DUP2(saved_, kStderr);
  VLRS_CLOSE(saved_);
}

}  // namespace vlrs
