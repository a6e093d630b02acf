/*
 * Reads the machine's local time and, near the end of a minute, sleeps into the next one.
 */
#include "support/wall_clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace vlrs::testing {

LocalDateTime MachineLocalNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &t);
#else
  ::localtime_r(&t, &local);
#endif
  // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void WaitOutMinuteEnd(int seconds) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto intoMinute = now - floor<minutes>(now);
  // With seconds at 2, a call at 10:02:58.5 sleeps until 10:03:00.050, while one at 10:02:57
  // returns at once.
  if (intoMinute >= minutes(1) - std::chrono::seconds(seconds)) {
    std::this_thread::sleep_until(floor<minutes>(now) + minutes(1) + milliseconds(50));
  }
}

}  // namespace vlrs::testing
