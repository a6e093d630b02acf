/*
 * Answers for each row of a send whether its number is listed, and remembers the rows left out.
 * Building the check sorts the keys into packed words and plain strings; a lookup goes through
 * DoNotSendKey, then through the filter and the table, or to the string set. The masks rely on
 * both arrays having a power of two as their size, and the probing relies on 0 meaning a free
 * slot.
 */
#include "submit/do_not_send_check.h"

#include <bit>

namespace vlrs {

namespace {

constexpr std::size_t kMostPackedDigits = 17;  // 10^17 fits in 57 bits, the length in the 5 above

constexpr std::size_t kFilterBitsPerKey = 8;

// The packed words of neighbouring numbers differ in their low bits only: every bit is mixed.
std::uint64_t Mixed(std::uint64_t word) {
  word ^= word >> 30;
  word *= 0xBF58476D1CE4E5B9ull;
  word ^= word >> 27;
  word *= 0x94D049BB133111EBull;
  return word ^ (word >> 31);
}

// The table's slot from the low bits; the filter's word from bits 32 up and its two bits from 20 up.
std::size_t SlotOf(std::uint64_t mixed, std::size_t mask) {
  return static_cast<std::size_t>(mixed) & mask;
}
std::size_t FilterWordOf(std::uint64_t mixed, std::size_t mask) {
  return static_cast<std::size_t>(mixed >> 32) & mask;
}
std::uint64_t FilterBitsOf(std::uint64_t mixed) {
  return (std::uint64_t{1} << ((mixed >> 20) & 63)) | (std::uint64_t{1} << ((mixed >> 26) & 63));
}

}  // namespace

// A length of at least 1 in the top bits keeps the word from being 0, the mark of a free slot,
// even for the key "0".
std::optional<std::uint64_t> DoNotSendCheck::Packed(std::string_view key) {
  if (key.empty() || key.size() > kMostPackedDigits) return std::nullopt;
  std::uint64_t digits = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The length keeps 0123 apart from 123.
  return (static_cast<std::uint64_t>(key.size()) << 57) | digits;
}

DoNotSendCheck::DoNotSendCheck(const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  empty_ = false;
  // At least half the slots stay free, so the probe loops meet a 0 and end: 3 keys ask for 6 slots
  // and get 8.
  slots_.assign(std::bit_ceil(keys.size() * 2), 0);
  // 100 keys need 800 bits: 800 / 64 + 1 is 13 words, rounded up to 16.
  filter_.assign(std::bit_ceil(keys.size() * kFilterBitsPerKey / 64 + 1), 0);
  for (const std::string& k : keys) {
    if (const auto word = Packed(k)) {
      insertPacked(*word);
    } else {
      others_.insert(k);
    }
  }
}

void DoNotSendCheck::insertPacked(std::uint64_t word) {
  const std::uint64_t mixed = Mixed(word);
  filter_[FilterWordOf(mixed, filter_.size() - 1)] |= FilterBitsOf(mixed);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(mixed, mask);; i = (i + 1) & mask) {
    // A key given twice keeps one slot.
    if (slots_[i] == word) return;
    if (slots_[i] == 0) {
      slots_[i] = word;
      return;
    }
  }
}

bool DoNotSendCheck::containsPacked(std::uint64_t word) const {
  const std::uint64_t mixed = Mixed(word);
  const std::uint64_t bits = FilterBitsOf(mixed);
  // A missing bit proves the word was not inserted; both bits set may come from other keys, so the
  // table decides.
  if ((filter_[FilterWordOf(mixed, filter_.size() - 1)] & bits) != bits) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(mixed, mask);; i = (i + 1) & mask) {
    if (slots_[i] == word) return true;
    if (slots_[i] == 0) return false;
  }
}

bool DoNotSendCheck::listed(std::string_view number) const {
  if (empty_) return false;
  const std::string_view key = DoNotSendKey(number);
  if (const auto word = Packed(key)) return containsPacked(*word);
  return !others_.empty() && others_.contains(std::string(key));
}

DoNotSendCheck DoNotSendCheck::Read(const DoNotSendSource* source) {
  if (source == nullptr || !source->open) return {};
  // The opened list lives until this statement ends, so its keys last as long as the constructor
  // reads them.
  return DoNotSendCheck(source->open()->keys());
}

bool DoNotSendCheck::leavesOut(std::int32_t row, std::string_view number) {
  if (!listed(number)) return false;
  leftOut_.push_back({row, std::string(number)});
  return true;
}

std::string LeftOutText(std::size_t count) {
  return std::to_string(count) + std::string(kLeftOutText);
}

}  // namespace vlrs
