#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/column_letters.h"
#include "host/memory_host.h"

namespace vlrs {

// The look of a cell as a reader gives it. `style` is the reader's own number for it: within one
// read, cells given the same number have the same format, bold and italic, so a receiver may work
// out once what a style means to it.
struct CellLook {
  std::uint32_t style = 0;
  std::string_view numberFormat = "General";
  bool bold = false;
  bool italic = false;
};

// Cells a reader stores over a whole workbook before it stops: about four gigabytes of cells, far
// beyond any list the add-in sends to, and a bound on what a hostile file can make us allocate.
inline constexpr std::uint64_t kDefaultMaxCells = 40'000'000;

// A cell as a reader found it, before it becomes CellData: it owns no string, so a reader hands over
// millions of them without allocating.
struct FoundCell {
  CellValue value;                            // ignored when sharedString is set
  std::optional<std::uint32_t> sharedString;  // index into the table given to sharedStrings()
  std::string_view formula;                   // "=SUM(A1:A3)", empty when none
  CellLook look;
  // Only to a receiver that reads numbers itself (WorkbookSink::readsNumberTexts): the number as the
  // file writes it, `value` left empty, and what CellValueOfNumberText needs besides.
  std::string_view numberText;
  bool dateStyle = false;
  bool date1904 = false;
};

// Receives what a file reader finds: sheets in workbook order, each followed by its cells in file
// order. A reader never keeps cells itself, so what it costs in memory is what the receiver keeps.
class WorkbookSink {
 public:
  virtual ~WorkbookSink() = default;
  virtual void beginSheet(std::string_view name) = 0;
  // A cell of the sheet begun last; `a` is within kMaxRows x kMaxFileColumns.
  virtual void cell(const CellAddress& a, CellData&& data) = 0;
  // The same for readers of large sheets; a receiver that keeps cells compactly takes them as they
  // are, the others get them as CellData.
  virtual void foundCell(const CellAddress& a, FoundCell&& found) {
    CellData data;
    data.value = found.sharedString ? CellValue::Text(std::string(sharedString(*found.sharedString)))
                                    : std::move(found.value);
    data.numberFormat = std::string(found.look.numberFormat);
    data.bold = found.look.bold;
    data.formula = std::string(found.formula);
    data.italic = found.look.italic;
    cell(a, std::move(data));
  }
  // Whether a reader may give a cell's number as its text (FoundCell::numberText) and leave the
  // reading of it to this receiver: worth it where the receiver runs on a thread of its own.
  virtual bool readsNumberTexts() const { return false; }
  // The workbook's shared strings, once before the sheets whose cells refer to them.
  virtual void sharedStrings(std::shared_ptr<const SharedStringTable> table) {
    sharedStrings_ = std::move(table);
  }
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

 protected:
  // Text `index` of that table; a reader gives no index beyond it.
  std::string_view sharedString(std::uint32_t index) const {
    if (!sharedStrings_ || index >= sharedStrings_->size()) throw std::out_of_range("no such shared string");
    return (*sharedStrings_)[index];
  }

 private:
  std::shared_ptr<const SharedStringTable> sharedStrings_;
};

}  // namespace vlrs
