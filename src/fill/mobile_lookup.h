#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// Client-ID and mobile-number pairs in row order, kept end to end in one buffer: per pair the two
// lengths (4 bytes each), the client ID, the mobile number.
class MobilePairs {
 public:
  void add(std::string_view clientId, std::string_view mobile);
  std::size_t size() const { return count_; }

 private:
  friend class MobileLookup;
  std::string text_;
  std::size_t count_ = 0;
};

// The mobile number listed for each client ID of the source sheet. The first (upper) row of an ID
// wins, as a search from the top of the list would give; IDs compare exactly (letter case and
// blanks count). Any text is an ID, commas included.
//
// An open-addressing table of 8-byte slots, sized once for all pairs, points straight into the
// pair buffer: a look-up touches two places in memory even when the destination asks in random
// order, and the table stays small enough to be mostly cached.
class MobileLookup {
 public:
  MobileLookup() = default;
  // A later pair of an ID already seen is dropped.
  explicit MobileLookup(MobilePairs pairs);

  // The mobile number of the ID, or nothing.
  std::optional<std::string_view> find(std::string_view clientId) const;
  // The same for an ID whose HashOf is known.
  std::optional<std::string_view> find(std::string_view clientId, std::uint64_t hash) const;

  // For walks that know the IDs they will ask for: asking for an ID's slot and then for its pair a
  // few rows ahead brings both into the cache before find() needs them, so scattered IDs cost about
  // what IDs in row order do. Neither changes what find() answers.
  static std::uint64_t HashOf(std::string_view clientId);
  void prefetchSlot(std::uint64_t hash) const;
  void prefetchPair(std::uint64_t hash) const;
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

 private:
  // A slot holds a tag of the ID's hash (top 24 bits) and the pair's offset + 1 (low 40 bits); 0 is
  // a free slot.
  using Slot = std::uint64_t;

  // The slot that holds the ID, or the free slot where it would go.
  std::size_t slotFor(std::string_view id, std::uint64_t hash) const;
  std::string_view clientIdAt(std::size_t offset) const;
  std::string_view mobileAt(std::size_t offset) const;

  std::string text_;
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
};

}  // namespace vlrs
