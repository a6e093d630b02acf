/*
 * Creates a uniquely named folder for a test and deletes it on destruction, with helpers that move
 * whole files as raw bytes. When no folder can be created, path_ stays empty.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vlrs::testing {

TempDir::TempDir(std::string_view prefix) {
#ifdef _WIN32
  // No mkdtemp here: try fresh names until one is created (create_directory fails on one that exists).
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(random()));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
  }
#else
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X characters in tmpl, so path_ is taken from it
  // afterwards.
  if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
#endif
}

TempDir::~TempDir() {
  std::error_code ec;
  // Deleting entries needs write and search rights on the folder, so the owner gets them back
  // first. The error code keeps file system errors from throwing out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

unsigned ModeOf(const std::filesystem::path& p) {
  return static_cast<unsigned>(std::filesystem::status(p).permissions()) & 0777u;
}

}  // namespace vlrs::testing
