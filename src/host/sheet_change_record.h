#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "base/column_letters.h"

namespace vlrs {

// What a sheet changed since its workbook was read or last saved, so a save can rewrite only that.
// A sheet made after that point is new as a whole and records no cells.
class SheetChangeRecord {
 public:
  enum Kind : std::uint8_t {
    kValue = 1,  // value or formula
    kLook = 2,   // number format, bold or italic
  };
  struct CellChange {
    CellAddress at;
    std::uint8_t kinds = 0;
  };

  void noteCell(const CellAddress& a, std::uint8_t kinds) {
    if (isNew_) return;
    cells_.push_back({Key(a), kinds});
    // Writes to the same cells again (a fill run twice) are merged, so the record grows with the
    // cells changed, not with the writes.
    if (cells_.size() >= 2 * merged_ + 1024) merge();
  }
  void noteColumn(int column) {
    if (!isNew_) columns_.insert(column);
  }
  void noteHidden() { hiddenChanged_ = !isNew_; }

  bool isNew() const { return isNew_; }
  bool hiddenChanged() const { return hiddenChanged_; }
  // Columns whose width or hidden state changed, left to right.
  const std::set<int>& columns() const { return columns_; }
  // Changed cells, rows top down and columns left to right within a row.
  std::vector<CellChange> cells() const;
  bool empty() const { return cells_.empty() && columns_.empty() && !hiddenChanged_; }

  // What the sheet holds now is what its file holds.
  void forget() {
    isNew_ = false;
    hiddenChanged_ = false;
    cells_.clear();
    merged_ = 0;
    columns_.clear();
  }

 private:
  struct Entry {
    std::uint64_t key;
    std::uint8_t kinds;
  };
  // Sorts the entries by cell and merges those of the same cell.
  void merge();

  static std::uint64_t Key(const CellAddress& a) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.row)) << 32) |
           static_cast<std::uint32_t>(a.column);
  }

  bool isNew_ = true;
  bool hiddenChanged_ = false;
  std::vector<Entry> cells_;  // in write order since the last merge
  std::size_t merged_ = 0;    // entries after the last merge
  std::set<int> columns_;
};

}  // namespace vlrs
