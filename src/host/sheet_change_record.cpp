#include "host/sheet_change_record.h"

#include <algorithm>

namespace vlrs {

std::vector<SheetChangeRecord::CellChange> SheetChangeRecord::cells() const {
  std::vector<std::pair<std::uint64_t, std::uint8_t>> sorted(cells_.begin(), cells_.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<CellChange> out;
  out.reserve(sorted.size());
  for (const auto& [key, kinds] : sorted) {
    out.push_back({CellAddress{static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFFu)}, kinds});
  }
  return out;
}

}  // namespace vlrs
