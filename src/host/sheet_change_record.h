#pragma once
#include <cstdint>
#include <set>
#include <unordered_map>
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
    cells_[Key(a)] |= kinds;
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
    columns_.clear();
  }

 private:
  static std::uint64_t Key(const CellAddress& a) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.row)) << 32) |
           static_cast<std::uint32_t>(a.column);
  }

  bool isNew_ = true;
  bool hiddenChanged_ = false;
  std::unordered_map<std::uint64_t, std::uint8_t> cells_;
  std::set<int> columns_;
};

}  // namespace vlrs
