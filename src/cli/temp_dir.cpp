/*
 * Makes a uniquely named folder with mkdtemp and deletes it, contents included, when its owner is
 * destroyed.
 */
#include "cli/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_error.h"

namespace vlrs::cli {

std::filesystem::path MakeTempDir(std::string_view prefix) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp writes over the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) {
    throw CliError("cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno));
  }
  return std::filesystem::path(buffer.data());
}

ScopedTempDir::~ScopedTempDir() {
  // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace vlrs::cli
