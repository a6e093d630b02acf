/*
 * Folds the log of cell writes into one entry per cell, its kinds OR-ed together, and lists the
 * result in key order.
 */
#include "host/sheet_change_record.h"

#include <algorithm>

namespace vlrs {

void SheetChangeRecord::merge() {
  std::stable_sort(cells_.begin(), cells_.end(),
                   [](const Entry& x, const Entry& y) { return x.key < y.key; });
  std::size_t out = 0;
  // `out` never passes `i`, so the entries are compacted in place.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (out > 0 && cells_[out - 1].key == cells_[i].key) {
      cells_[out - 1].kinds |= cells_[i].kinds;
    } else {
      cells_[out++] = cells_[i];
    }
  }
  cells_.resize(out);
  merged_ = out;
}

std::vector<SheetChangeRecord::CellChange> SheetChangeRecord::cells() const {
  // merge() reorders and shrinks the log, so this const method runs it on a copy.
  SheetChangeRecord copy;
  copy.isNew_ = false;
  copy.cells_ = cells_;
  copy.merge();
  std::vector<CellChange> out;
  out.reserve(copy.cells_.size());
  for (const Entry& e : copy.cells_) {
    out.push_back(
        {CellAddress{static_cast<int>(e.key >> 32), static_cast<int>(e.key & 0xFFFFFFFFu)}, e.kinds});
  }
  return out;
}

}  // namespace vlrs
