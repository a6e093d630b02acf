#pragma once
// The resident memory of this process, for the soak tests (Linux: /proc/self/statm).
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace vlrs::testing {

inline std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

// AddressSanitizer keeps freed memory in quarantine and adds shadow pages, so resident memory there
// says nothing about leaks (its own leak check does).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryFiguresMeanSomething = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMemoryFiguresMeanSomething = false;
#else
inline constexpr bool kMemoryFiguresMeanSomething = true;
#endif
#else
inline constexpr bool kMemoryFiguresMeanSomething = true;
#endif

}  // namespace vlrs::testing
