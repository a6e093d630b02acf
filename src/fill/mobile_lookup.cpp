#include "fill/mobile_lookup.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

constexpr int kErrOutOfMemory = 7;
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);
constexpr std::size_t kHeaderBytes = 2 * kLengthBytes;
constexpr int kOffsetBits = 40;
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
constexpr std::uint64_t kTagMask = ~kOffsetMask;

[[noreturn]] void ThrowOutOfMemory() {
  throw RuntimeError(kErrOutOfMemory, "Out of memory");
}

std::uint32_t LengthAt(const char* p) {
  std::uint32_t n = 0;
  std::memcpy(&n, p, kLengthBytes);
  return n;
}

void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace

// IDs are short: eight bytes at a time, then a full mix, as both the slot (low bits) and the tag
// (top bits) come from the hash.
std::uint64_t MobileLookup::HashOf(std::string_view id) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t h = id.size() * kMultiplier;
  const char* p = id.data();
  std::size_t n = id.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  }
  if (n >= 4) {
    // Two four-byte reads that may overlap cover the rest.
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    h = (h ^ (std::uint64_t{high} << 32 | low)) * kMultiplier;
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    h = (h ^ (byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1))) * kMultiplier;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDu;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53u;
  h ^= h >> 33;
  return h;
}

void MobileLookup::prefetchSlot(std::uint64_t hash) const {
  if (!slots_.empty()) Prefetch(&slots_[hash & (slots_.size() - 1)]);
}

void MobileLookup::prefetchPair(std::uint64_t hash) const {
  if (slots_.empty()) return;
  // The first slot with the ID's tag is almost always the ID's own.
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = hash & kTagMask;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot == 0) return;
    if ((slot & kTagMask) == tag) {
      // A pair is short but may straddle two cache lines.
      const std::size_t offset = (slot & kOffsetMask) - 1;
      Prefetch(text_.data() + offset);
      Prefetch(text_.data() + std::min(offset + kHeaderBytes + 32, text_.size() - 1));
      return;
    }
  }
}

void MobilePairs::add(std::string_view clientId, std::string_view mobile) {
  constexpr std::size_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  if (clientId.size() > kMaxLength || mobile.size() > kMaxLength) ThrowOutOfMemory();
  const std::uint32_t lengths[2] = {static_cast<std::uint32_t>(clientId.size()),
                                    static_cast<std::uint32_t>(mobile.size())};
  char header[kHeaderBytes];
  std::memcpy(header, lengths, kHeaderBytes);
  text_.append(header, kHeaderBytes);
  text_.append(clientId);
  text_.append(mobile);
  ++count_;
}

MobileLookup::MobileLookup(MobilePairs pairs) : text_(std::move(pairs.text_)) {
  if (pairs.count_ == 0) return;
  if (text_.size() >= kOffsetMask || pairs.count_ >= std::numeric_limits<std::uint32_t>::max() / 4) {
    ThrowOutOfMemory();
  }
  std::size_t tableSize = 16;
  while (tableSize < pairs.count_ * 2) tableSize *= 2;
  slots_.assign(tableSize, 0);

  // The slots are asked for a few pairs ahead (see prefetchSlot), so filling the table does not
  // wait on memory for every pair.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(pairs.count_);
  for (std::size_t offset = 0; offset < text_.size();) {
    const std::string_view id = clientIdAt(offset);
    hashes.push_back(HashOf(id));
    offset += kHeaderBytes + id.size() + LengthAt(text_.data() + offset + kLengthBytes);
  }
  constexpr std::size_t kAhead = 16;
  // In row order, so the first pair of an ID takes the slot and later ones find it taken.
  std::size_t pair = 0;
  for (std::size_t offset = 0; offset < text_.size(); ++pair) {
    if (pair + kAhead < hashes.size()) prefetchSlot(hashes[pair + kAhead]);
    const std::string_view id = clientIdAt(offset);
    const std::uint64_t hash = hashes[pair];
    Slot& slot = slots_[slotFor(id, hash)];
    if (slot == 0) {
      slot = (hash & kTagMask) | (offset + 1);
      ++count_;
    }
    offset += kHeaderBytes + id.size() + LengthAt(text_.data() + offset + kLengthBytes);
  }
}

std::string_view MobileLookup::clientIdAt(std::size_t offset) const {
  const char* pair = text_.data() + offset;
  return {pair + kHeaderBytes, LengthAt(pair)};
}

std::string_view MobileLookup::mobileAt(std::size_t offset) const {
  const char* pair = text_.data() + offset;
  return {pair + kHeaderBytes + LengthAt(pair), LengthAt(pair + kLengthBytes)};
}

std::size_t MobileLookup::slotFor(std::string_view id, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = hash & kTagMask;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot slot = slots_[i];
    if (slot == 0) return i;
    if ((slot & kTagMask) == tag && clientIdAt((slot & kOffsetMask) - 1) == id) return i;
  }
}

std::optional<std::string_view> MobileLookup::find(std::string_view clientId) const {
  return find(clientId, HashOf(clientId));
}

std::optional<std::string_view> MobileLookup::find(std::string_view clientId, std::uint64_t hash) const {
  if (slots_.empty()) return std::nullopt;
  const Slot slot = slots_[slotFor(clientId, hash)];
  if (slot == 0) return std::nullopt;
  return mobileAt((slot & kOffsetMask) - 1);
}

}  // namespace vlrs
