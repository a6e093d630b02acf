#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base/column_letters.h"

namespace vlrs {

// The cells of one column named by the letters a form holds, addressed row by row as Range(letters &
// row) addresses them. Plain letters are looked up once; anything else goes through RangeAddress at
// every row, so an unusable name fails (RuntimeError) exactly where the host would fail.
class ColumnCells {
 public:
  explicit ColumnCells(std::string letters);
  const std::string& letters() const { return letters_; }
  // Throws RuntimeError when letters and row name no cell.
  CellAddress at(std::int32_t row) const;

 private:
  std::string letters_;
  std::optional<int> column_;
};

}  // namespace vlrs
