#pragma once
// Writes 24-bit pictures as PNG files (deflate's stored blocks: no compression, no library).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vlrs::testing {

// `rgb` holds width * height pixels, row by row, 3 bytes each. False when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace vlrs::testing
