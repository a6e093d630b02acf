#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace vlrs {

// The shared strings of a workbook file, kept once for all its sheets: cells that hold one keep only
// its index. Characters live in pages of up to 1 MiB and each string costs one 64-bit word beside
// them, so a million short strings cost about their characters plus 8 MB, with no heap object each.
class SharedStringTable {
 public:
  // Longer strings are refused by add(): more than any cell holds.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 17;

  SharedStringTable() = default;
  // A table of these strings, in order (tests, fixed tables).
  SharedStringTable(std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) add(t);
  }

  // Appends a string; its index is the size() before. False (nothing added) when it is longer
  // than kMaxBytes.
  bool add(std::string_view text);
  std::size_t size() const { return refs_.size(); }
  // `index` < size().
  std::string_view operator[](std::size_t index) const;
  // Room for that many strings, as a file announces them (a hint, capped by the caller).
  void reserve(std::size_t count) { refs_.reserve(count); }

 private:
  static constexpr std::size_t kMaxPageBytes = std::size_t{1} << 20;
  static constexpr std::size_t kFirstPageBytes = std::size_t{1} << 12;

  std::vector<std::unique_ptr<char[]>> pages_;
  std::vector<std::uint64_t> refs_;  // page (24 bits), offset in it (20), length (20)
  std::size_t pageBytes_ = 0;
  std::size_t used_ = 0;
};

}  // namespace vlrs
