#include "fill/mobile_lookup.h"

#include <algorithm>
#include <cstring>
#include <functional>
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

std::uint64_t MobileLookup::HashOf(std::string_view id) {
  return std::hash<std::string_view>{}(id);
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
  if (slots_.empty()) return std::nullopt;
  const Slot slot = slots_[slotFor(clientId, HashOf(clientId))];
  if (slot == 0) return std::nullopt;
  return mobileAt((slot & kOffsetMask) - 1);
}

}  // namespace vlrs
