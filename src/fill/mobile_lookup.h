#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// Client-ID and mobile-number pairs in row order, their texts kept end to end in one buffer.
class MobilePairs {
 public:
  void add(std::string_view clientId, std::string_view mobile);
  std::size_t size() const { return records_.size(); }

 private:
  friend class MobileLookup;
  // In text_ at `offset`: the mobile number's length (4 bytes), the client ID, the mobile number.
  struct Record {
    std::uint64_t offset = 0;
    std::uint32_t idLength = 0;
  };

  std::string text_;
  std::vector<Record> records_;
};

// The mobile number listed for each client ID of the source sheet. The first (upper) row of an ID
// wins, as a search from the top of the list would give; IDs compare exactly (letter case and
// blanks count). Any text is an ID, commas included.
//
// An open-addressing table, sized once for all pairs, points straight at the texts: a look-up
// touches two places in memory even when the destination asks in random order.
class MobileLookup {
 public:
  MobileLookup() = default;
  // A later pair of an ID already seen is dropped.
  explicit MobileLookup(MobilePairs pairs);

  // The mobile number of the ID, or nothing.
  std::optional<std::string_view> find(std::string_view clientId) const;
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t offset = 0;  // of the pair's record in text_
    std::uint32_t hash = 0;
    std::uint32_t idLength = 0;
    bool used() const { return offset != kFree; }
  };
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};

  static std::uint32_t HashOf(std::string_view id);
  // The slot that holds the ID, or the free slot where it would go.
  std::size_t slotFor(std::string_view id, std::uint32_t hash) const;

  std::string text_;
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
};

}  // namespace vlrs
