#pragma once

namespace vlrs::cli {

// What `vlrs` gives back to its caller.
inline constexpr int kExitSuccess = 0;  // the command's operation succeeded
inline constexpr int kExitRefused = 1;  // a form or the gateway refused, or nothing was done
inline constexpr int kExitUsage = 2;    // wrong usage; the usage text was printed

}  // namespace vlrs::cli
