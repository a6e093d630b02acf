/*
 * Gives the harnesses a folder named after the process ID and writes fuzz inputs into it as real
 * files, for readers that take a path.
 */
#include "support/fuzz_file.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace vlrs::fuzz {

namespace {

std::filesystem::path MakeProcessDir() {
  auto dir = std::filesystem::temp_directory_path() / ("vlrs-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(ProcessTempDir(), ignored);
  });
  return dir;
}

}  // namespace

const std::filesystem::path& ProcessTempDir() {
  // The static runs MakeProcessDir once, on the first call; later calls return the same path.
  static const std::filesystem::path dir = MakeProcessDir();
  return dir;
}

std::filesystem::path WriteFuzzFile(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = ProcessTempDir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails only at this
  // point.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

}  // namespace vlrs::fuzz
