#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vlrs {

// Paths travel through the system as UTF-8 text. A std::filesystem::path built from a plain
// std::string reads it in the local code page on Windows, so go through char8_t both ways.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace vlrs
