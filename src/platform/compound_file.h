#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// The compound-file container of Office 97-2003 documents (a small file system of sector chains
// inside one file), read from its bytes. Every sector number, chain and directory link is checked:
// a damaged or hostile file gives a FileStructureError, never a read outside the bytes.
class CompoundFile {
 public:
  // Reads the header, the sector tables and the directory. The bytes must outlive the object.
  explicit CompoundFile(std::string_view bytes);

  // The whole content of the stream of that name right below the root (names compare without
  // regard to ASCII case); nothing when there is none.
  std::optional<std::string> rootStream(std::string_view name) const;
  // The same without a copy where it can: a view into the file's bytes when the stream's sectors
  // follow one another in the file (as writers lay out a stream they write at once), else a view
  // of `copy`, which then holds the stream.
  std::optional<std::string_view> rootStream(std::string_view name, std::string& copy) const;
  // True when the root holds an entry (stream or storage) of that name.
  bool hasRootEntry(std::string_view name) const;

 private:
  struct Entry {
    std::u16string name;
    std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t left = 0, right = 0, child = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  std::uint32_t sectorCount() const;
  std::string_view sector(std::uint32_t index) const;
  std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                   std::uint32_t limit, std::uint64_t sectors) const;
  std::string readChain(std::uint32_t start, std::uint64_t size) const;
  // The stream in place when its sectors run on in the file, else nothing.
  std::optional<std::string_view> chainInPlace(std::uint32_t start, std::uint64_t size) const;
  std::string readMiniChain(std::uint32_t start, std::uint64_t size) const;
  void readFat(std::uint32_t fatSectors, std::uint32_t firstDifat, std::uint32_t difatSectors);
  void readDirectory(std::uint32_t firstSector);
  const Entry* findRootEntry(std::string_view name) const;

  std::string_view bytes_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t miniSectorSize_ = 64;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::string miniStream_;
};

}  // namespace vlrs
