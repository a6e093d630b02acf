/*
 * Packs strings end to end into growing pages and finds each again through one 64-bit word that
 * holds its page, offset and length.
 */
#include "host/shared_string_table.h"

#include <algorithm>
#include <cstring>

namespace vlrs {

namespace {

constexpr std::uint64_t kField = (std::uint64_t{1} << 20) - 1;

}  // namespace

bool SharedStringTable::add(std::string_view text) {
  if (text.size() > kMaxBytes) return false;
  if (!text.empty() && (pages_.empty() || used_ + text.size() > pageBytes_)) {
    // Pages grow, so a workbook with a few strings stays small; a string never spans two.
    pageBytes_ = pages_.empty() ? kFirstPageBytes : std::min(pageBytes_ * 2, kMaxPageBytes);
    while (pageBytes_ < text.size()) pageBytes_ *= 2;
    pages_.push_back(std::make_unique_for_overwrite<char[]>(pageBytes_));
    used_ = 0;
  }
  if (text.empty()) {
    // A zero word means length 0, which operator[] tests before it touches pages_, so an empty
    // string needs no page.
    refs_.push_back(0);
    return true;
  }
  std::memcpy(pages_.back().get() + used_, text.data(), text.size());
  // Page 2, offset 16, length 5 becomes 2<<40 | 16<<20 | 5. A non-empty string starts below 2^20,
  // so its offset fits.
  refs_.push_back((static_cast<std::uint64_t>(pages_.size() - 1) << 40) |
                  (static_cast<std::uint64_t>(used_) << 20) | text.size());
  used_ += text.size();
  return true;
}

std::string_view SharedStringTable::operator[](std::size_t index) const {
  const std::uint64_t ref = refs_[index];
  const std::size_t size = ref & kField;
  if (size == 0) return {};
  return {pages_[ref >> 40].get() + ((ref >> 20) & kField), size};
}

}  // namespace vlrs
