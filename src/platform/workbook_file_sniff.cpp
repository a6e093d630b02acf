/*
 * Looks at the raw bytes of a file to tell its container, without parsing it. Both functions open
 * the file themselves, and one that cannot be opened yields Other or false rather than an
 * exception.
 */
#include "platform/workbook_file_sniff.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>

namespace vlrs {

WorkbookContainer SniffWorkbookContainer(const std::filesystem::path& file) {
  static constexpr std::array<unsigned char, 8> kOle = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::ifstream in(file, std::ios::binary);
  std::array<char, 8> head{};
  in.read(head.data(), head.size());
  // A file shorter than 8 bytes fails the read but still reports its count, so the checks below
  // compare only bytes that were really read.
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got >= 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4) {
    return WorkbookContainer::Zip;
  }
  if (got == head.size()) {
    bool ole = true;
    // The cast matters where char is signed: 0xD0 would otherwise compare as a negative number.
    for (std::size_t i = 0; i < head.size(); ++i) ole = ole && static_cast<unsigned char>(head[i]) == kOle[i];
    if (ole) return WorkbookContainer::OleCompound;
  }
  return WorkbookContainer::Other;
}

bool HasOleEncryptionInfo(const std::filesystem::path& file) {
  // The stream's directory entry holds its name in UTF-16LE. Scanned in chunks with an overlap so a
  // name across two chunks is found.
  std::string needle;
  for (char c : std::string_view("EncryptionInfo")) {
    needle.push_back(c);
    needle.push_back('\0');
  }
  std::ifstream in(file, std::ios::binary);
  std::string window;
  std::string chunk(1 << 16, '\0');
  // The last, short read ends the loop only after its bytes have been searched.
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    window.append(chunk.data(), got);
    if (window.find(needle) != std::string::npos) return true;
    // Keeps the last 28 bytes (14 characters of two bytes each), enough for a name that began in
    // this chunk and ends in the next.
    if (window.size() > needle.size()) window.erase(0, window.size() - needle.size());
  }
  return false;
}

}  // namespace vlrs
