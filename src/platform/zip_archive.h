#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;
struct zip_file;

namespace vlrs {

// Bounds on what an archive may make us unpack, so a hostile file stops early instead of filling the
// memory or the disk.
struct ZipLimits {
  std::uint64_t maxEntryBytes = std::uint64_t{2} << 30;  // inflated size of one part
  std::uint64_t maxEntries = 20000;
};

class ZipArchive;

// One part being unpacked, read front to back in chunks. The inflated byte count is checked against
// the limit as it grows, whatever size the archive declares.
class ZipEntryStream {
 public:
  ZipEntryStream(ZipEntryStream&&) noexcept;
  ZipEntryStream& operator=(ZipEntryStream&&) noexcept;
  ~ZipEntryStream();

  // Reads up to `capacity` bytes; 0 at the end. Throws RuntimeError on damaged data or past the limit.
  std::size_t read(char* buffer, std::size_t capacity);
  const std::string& name() const { return name_; }
  // What the archive's directory says the part unpacks to: a hint for sizing buffers only, since a
  // damaged or hostile file may say anything.
  std::optional<std::uint64_t> declaredSize() const { return declaredSize_; }

 private:
  friend class ZipArchive;
  ZipEntryStream(std::filesystem::path archive, zip_file* file, std::string name, std::uint64_t limit,
                 std::optional<std::uint64_t> declaredSize);

  std::filesystem::path archive_;
  zip_file* file_;
  std::string name_;
  std::uint64_t limit_;
  std::optional<std::uint64_t> declaredSize_;
  std::uint64_t total_ = 0;
};

// A zip archive opened for reading. Part names are matched ignoring ASCII letter case and a leading
// "/", as package readers must.
class ZipArchive {
 public:
  // Throws RuntimeError naming the file: missing, not a zip, damaged, too many entries, encrypted.
  static ZipArchive Open(const std::filesystem::path& file, const ZipLimits& limits = {});

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  bool contains(std::string_view partName) const;
  // Opens a part for streaming; throws when it is missing, encrypted or declares too large a size.
  ZipEntryStream open(std::string_view partName) const;
  // Part names as stored, in archive order.
  std::vector<std::string> partNames() const;

  const std::filesystem::path& file() const { return file_; }
  const ZipLimits& limits() const { return limits_; }

 private:
  ZipArchive(std::filesystem::path file, zip* handle, ZipLimits limits);
  std::optional<std::uint64_t> indexOf(std::string_view partName) const;

  std::filesystem::path file_;
  zip* handle_;
  ZipLimits limits_;
  std::unordered_map<std::string, std::uint64_t> index_;  // folded name -> entry
};

// The folded form used to match part names: ASCII lower case, no leading "/".
std::string FoldPartName(std::string_view name);

}  // namespace vlrs
