/*
 * Copies the sheet names and the cells of a workbook into plain values, so that snapshots taken
 * before and after an operation can be compared with ==.
 */
#pragma once
// What a workbook holds, cell by cell, to tell that an operation wrote nothing into it.
#include <string>
#include <tuple>
#include <vector>

#include "host/memory_host.h"

namespace vlrs::testing {

struct WorkbookSnapshot {
  struct Cell {
    std::string sheet;
    int row = 0;
    int column = 0;
    CellData data;
    bool operator==(const Cell&) const = default;
  };
  std::vector<std::string> sheetNames;
  std::vector<Cell> cells;
  // Order counts: the same cells listed in another order compare unequal.
  bool operator==(const WorkbookSnapshot&) const = default;
};

inline WorkbookSnapshot TakeSnapshot(MemoryWorkbook& book) {
  WorkbookSnapshot s;
  // Sheets are numbered from 1, so the last index is sheetCount() itself.
  for (int i = 1; i <= book.sheetCount(); ++i) {
    const MemorySheet& sheet = book.sheet(i);
    s.sheetNames.push_back(sheet.name());
    sheet.forEachCell([&](const CellAddress& a, const CellView& v) {
      s.cells.push_back({sheet.name(), a.row, a.column,
                         CellData{v.value, std::string(v.numberFormat), v.bold, std::string(v.formula)}});
    });
  }
  return s;
}

}  // namespace vlrs::testing
