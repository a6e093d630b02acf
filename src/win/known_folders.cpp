/*
 * Finds the product's folder below the user's local application data and creates it when needed.
 */
#include "win/known_folders.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

#include "base/runtime_error.h"
#include "base/utf8_path.h"
#include "win/win_error.h"

namespace vlrs::win {

std::filesystem::path UserDataFolder() {
  PWSTR base = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &base);
  if (FAILED(hr) || !base) {
    // The caller owns the returned string, and it is freed on failure too if one was handed back.
    if (base) CoTaskMemFree(base);
    throw RuntimeError(kErrPathFileAccess, "The folder for local application data cannot be found.");
  }
  const std::filesystem::path folder = std::filesystem::path(base) / kProductFolder;
  CoTaskMemFree(base);
  // With an error code, create_directories does not throw its own exception type for a system
  // error, and a folder that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    throw RuntimeError(kErrPathFileAccess,
                       "The folder \"" + Utf8OfPath(folder) + "\" cannot be created: " + ec.message());
  }
  return folder;
}

}  // namespace vlrs::win
