#pragma once
#include <filesystem>

namespace vlrs {

// The product's folder name below the per-user base directories.
inline constexpr const char* kUserDirName = "vlrs-excel";

// $XDG_CONFIG_HOME/vlrs-excel, else ~/.config/vlrs-excel (settings and the key file). A relative
// XDG value is ignored, as the base-directory rules ask.
std::filesystem::path UserConfigDir();
// $XDG_STATE_HOME/vlrs-excel, else ~/.local/state/vlrs-excel (logs, recent files).
std::filesystem::path UserStateDir();

// Creates `dir` (and missing parents) and gives the folder itself mode 0700. Throws RuntimeError when
// it cannot.
void EnsurePrivateDir(const std::filesystem::path& dir);

}  // namespace vlrs
