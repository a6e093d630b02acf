#include "fill/mobile_lookup.h"

#include <cstring>
#include <functional>
#include <limits>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

constexpr int kErrOutOfMemory = 7;
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

[[noreturn]] void ThrowOutOfMemory() {
  throw RuntimeError(kErrOutOfMemory, "Out of memory");
}

}  // namespace

void MobilePairs::add(std::string_view clientId, std::string_view mobile) {
  constexpr std::size_t kMaxLength = std::numeric_limits<std::uint32_t>::max();
  if (clientId.size() > kMaxLength || mobile.size() > kMaxLength) ThrowOutOfMemory();
  records_.push_back({text_.size(), static_cast<std::uint32_t>(clientId.size())});
  const auto mobileLength = static_cast<std::uint32_t>(mobile.size());
  char length[kLengthBytes];
  std::memcpy(length, &mobileLength, kLengthBytes);
  text_.append(length, kLengthBytes);
  text_.append(clientId);
  text_.append(mobile);
}

MobileLookup::MobileLookup(MobilePairs pairs) : text_(std::move(pairs.text_)) {
  const std::vector<MobilePairs::Record>& records = pairs.records_;
  if (records.empty()) return;
  if (records.size() >= std::numeric_limits<std::uint32_t>::max() / 4) ThrowOutOfMemory();
  std::size_t tableSize = 16;
  while (tableSize < records.size() * 2) tableSize *= 2;
  slots_.assign(tableSize, Slot{kFree, 0, 0});

  // In row order, so the first pair of an ID takes the slot and later ones find it taken.
  for (const MobilePairs::Record& record : records) {
    const std::string_view id(text_.data() + record.offset + kLengthBytes, record.idLength);
    const std::uint32_t hash = HashOf(id);
    Slot& slot = slots_[slotFor(id, hash)];
    if (slot.used()) continue;
    slot = {record.offset, hash, record.idLength};
    ++count_;
  }
}

std::uint32_t MobileLookup::HashOf(std::string_view id) {
  const std::size_t h = std::hash<std::string_view>{}(id);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::size_t MobileLookup::slotFor(std::string_view id, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.used()) return i;
    if (slot.hash == hash && slot.idLength == id.size() &&
        std::memcmp(text_.data() + slot.offset + kLengthBytes, id.data(), id.size()) == 0) {
      return i;
    }
  }
}

std::optional<std::string_view> MobileLookup::find(std::string_view clientId) const {
  if (slots_.empty()) return std::nullopt;
  const Slot& slot = slots_[slotFor(clientId, HashOf(clientId))];
  if (!slot.used()) return std::nullopt;
  const char* record = text_.data() + slot.offset;
  std::uint32_t mobileLength = 0;
  std::memcpy(&mobileLength, record, kLengthBytes);
  return std::string_view(record + kLengthBytes + slot.idLength, mobileLength);
}

}  // namespace vlrs
