#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vlrs::fuzz {

// A folder of this process under the temp folder, made on first use and removed at exit, so parallel
// fuzzer jobs never share a file.
const std::filesystem::path& ProcessTempDir();

// Writes the bytes as the file `name` in ProcessTempDir() (replacing it) and gives its path.
std::filesystem::path WriteFuzzFile(std::string_view name, std::string_view bytes);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vlrs::fuzz
