#pragma once
#include <filesystem>

namespace vlrs::win {

// The product's folder name below the user's local application data.
inline constexpr const wchar_t* kProductFolder = L"vlrs-excel";

// <Local AppData>\vlrs-excel (the journal); created when missing. Throws RuntimeError when there is
// no such folder or it cannot be created.
std::filesystem::path UserDataFolder();

}  // namespace vlrs::win
