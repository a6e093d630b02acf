#pragma once
#include <cstdint>
#include <string_view>

#include "base/column_letters.h"
#include "host/memory_host.h"

namespace vlrs {

// Cells a reader stores over a whole workbook before it stops: about four gigabytes of cells, far
// beyond any list the add-in sends to, and a bound on what a hostile file can make us allocate.
inline constexpr std::uint64_t kDefaultMaxCells = 40'000'000;

// Receives what a file reader finds: sheets in workbook order, each followed by its cells in file
// order. A reader never keeps cells itself, so what it costs in memory is what the receiver keeps.
class WorkbookSink {
 public:
  virtual ~WorkbookSink() = default;
  virtual void beginSheet(std::string_view name) = 0;
  // A cell of the sheet begun last; `a` is within kMaxRows x kMaxFileColumns.
  virtual void cell(const CellAddress& a, CellData&& data) = 0;
  // The sheet (1-based position) the file was showing when it was saved.
  virtual void activateSheet(int position) { (void)position; }
  // The sheet begun last is hidden in the file.
  virtual void hideSheet() {}
  // The width the file gives a column (1-based) of the sheet begun last, in characters of the
  // default font as the file counts them, and whether the column is hidden.
  virtual void columnWidth(int column, double width, bool hidden) {
    (void)column;
    (void)width;
    (void)hidden;
  }
};

}  // namespace vlrs
