#pragma once
// A fresh folder for one test and the few whole-file reads and writes the tests do in it.
#include <filesystem>
#include <string>
#include <string_view>

namespace vlrs::testing {

// A fresh folder under the system's temporary folder ("<prefix>-XXXXXX"), removed with everything in
// it, also when a test left it without rights.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "vlrs-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& p);
void WriteAll(const std::filesystem::path& p, const std::string& text);
// The file's permission bits (e.g. 0600).
unsigned ModeOf(const std::filesystem::path& p);

}  // namespace vlrs::testing
