#pragma once
#include <filesystem>
#include <string_view>

namespace vlrs::cli {

// A new private folder below the system's temporary folder ("PREFIX" + six random characters).
// Throws CliError when it cannot be made.
std::filesystem::path MakeTempDir(std::string_view prefix);

// A temporary folder removed with everything in it when the object goes.
class ScopedTempDir {
 public:
  explicit ScopedTempDir(std::string_view prefix) : path_(MakeTempDir(prefix)) {}
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vlrs::cli
