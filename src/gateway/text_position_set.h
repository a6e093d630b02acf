#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vlrs {

// A set of distinct texts kept as views in `texts`, first seen first. The table holds 4-byte
// positions into `texts`, sized once for every text to come, so a million numbers cost no node and
// no copy of their text.
class TextPositionSet {
 public:
  TextPositionSet(std::vector<std::string_view>& texts, std::size_t expected) : texts_(texts) {
    if (expected > std::numeric_limits<std::uint32_t>::max() / 4) throw std::length_error("too many numbers");
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots_.assign(size, 0);
    texts_.reserve(expected);
  }

  // Appends `text` to the texts unless an equal one is there.
  void add(std::string_view text) {
    std::uint32_t& slot = slotOf(text);
    if (slot != 0) return;
    texts_.emplace_back(text);
    slot = static_cast<std::uint32_t>(texts_.size());
  }

  // The position in the texts of one equal to `text`.
  std::optional<std::size_t> find(std::string_view text) {
    const std::uint32_t slot = slotOf(text);
    if (slot == 0) return std::nullopt;
    return slot - 1;
  }

 private:
  std::uint32_t& slotOf(std::string_view text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(text)&mask;; i = (i + 1) & mask) {
      std::uint32_t& slot = slots_[i];
      if (slot == 0 || texts_[slot - 1] == text) return slot;
    }
  }

  std::vector<std::string_view>& texts_;
  std::vector<std::uint32_t> slots_;  // 0: free, else position + 1; at most half full
};

}  // namespace vlrs
