/*
 * Turns column letters and a row into a cell address: the constructor resolves plain letters once,
 * and at() reuses that index while the row lies within 1 to kMaxRows.
 */
#include "submit/column_cells.h"

#include "host/host.h"

namespace vlrs {

ColumnCells::ColumnCells(std::string letters) : letters_(std::move(letters)) {
  const bool plainLetters =
      !letters_.empty() &&
      letters_.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos;
  if (plainLetters) column_ = ColumnIndex(letters_);
}

CellAddress ColumnCells::at(std::int32_t row) const {
  if (column_ && row >= 1 && row <= kMaxRows) return CellAddress{row, *column_};
  return RangeAddress(letters_ + std::to_string(row));
}

}  // namespace vlrs
