/*
 * Gives the local wall-clock time to the second, dropping the milliseconds.
 */
#include "win/system_clock.h"

#include <windows.h>

namespace vlrs::win {

LocalDateTime SystemClock::now() const {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace vlrs::win
