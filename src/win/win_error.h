#pragma once
#include <string>

namespace vlrs::win {

// The error number the Windows adapters raise for a store that cannot be read or written.
inline constexpr int kErrPathFileAccess = 75;

// The system's text for a Windows error code, in UTF-8, without the trailing line break.
std::string SystemErrorText(unsigned long code);

}  // namespace vlrs::win
