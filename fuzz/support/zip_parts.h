#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vlrs::fuzz {

// (part name, bytes), in archive order.
using ZipParts = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive of the parts, stored without compression so that the fuzzer's changes to a
// part reach the reader as they are. Aborts when the archive cannot be written (a broken set-up, not
// a finding).
void WriteZip(const std::filesystem::path& file, const ZipParts& parts);

}  // namespace vlrs::fuzz
