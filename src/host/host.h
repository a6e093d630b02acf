#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cell_value.h"
#include "base/column_letters.h"

namespace vlrs {

// The operations the add-in needs of the spreadsheet host. Every call may throw RuntimeError with a
// description; calls on a closed workbook or application throw one whose description contains
// "disconnected".

class Sheet {
 public:
  virtual ~Sheet() = default;
  virtual std::string name() const = 0;
  // Renames with the host's rules (1 to 31 characters, none of : \ / ? * [ ], no apostrophe at either
  // end, unique in the workbook ignoring case); else RuntimeError with a clear description.
  virtual void rename(std::string_view newName) = 0;
  // Rows a worksheet has (1,048,576; 65,536 for a workbook read from .xls).
  virtual std::int32_t rowCount() const = 0;

  virtual CellValue value(const CellAddress& a) const = 0;
  // The displayed text (number format applied).
  virtual std::string text(const CellAddress& a) const = 0;
  virtual bool bold(const CellAddress& a) const = 0;
  virtual std::string numberFormat(const CellAddress& a) const = 0;
  // True for a formula whose result the file never held (a workbook a script wrote and no
  // spreadsheet program calculated): its value is unknown, not empty.
  virtual bool holdsUncalculatedFormula(const CellAddress& a) const {
    (void)a;
    return false;
  }
  // True when other threads may read the cells while this one does, because the reads change
  // nothing and the host writes to no sheet behind the caller's back: a long walk can then read
  // ahead on them.
  virtual bool readsFromOtherThreads() const { return false; }

  virtual void setValue(const CellAddress& a, CellValue v) = 0;
  // Stores a text as typing it would: numbers, dates, booleans become values; "=..." a formula text.
  virtual void setValueAsTyped(const CellAddress& a, std::string_view text) = 0;
  // Stores a text as it stands: "0091..." keeps its zeros, "=..." stays text.
  virtual void setLiteralText(const CellAddress& a, std::string_view text) = 0;
  virtual void setBold(const CellAddress& a, bool bold) = 0;
  virtual void setNumberFormat(const CellAddress& a, std::string_view format) = 0;

  // Selects a whole column (1-based) on the sheet.
  virtual void selectColumn(int column) = 0;
};

class Workbook {
 public:
  virtual ~Workbook() = default;
  virtual std::string name() const = 0;
  virtual std::string path() const = 0;  // empty for a workbook never saved
  virtual bool readOnly() const = 0;
  virtual int sheetCount() const = 0;
  // 1-based; RuntimeError (subscript out of range) beyond the count.
  virtual Sheet& sheet(int position) = 0;
  // Nothing when no sheet has that name (compared ignoring case).
  virtual Sheet* sheetByName(std::string_view name) = 0;
  // Adds a worksheet after `after`; it becomes the active sheet.
  virtual Sheet& addSheetAfter(Sheet& after) = 0;
  virtual Sheet* activeSheet() = 0;
  virtual void activate(Sheet& s) = 0;
  virtual bool dirty() const = 0;
  virtual void setDirty(bool d) = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  // None when no workbook is open; never throws for that.
  virtual Workbook* activeWorkbook() = 0;
  // The active sheet of the active workbook, or none.
  virtual Sheet* activeSheet() = 0;
  virtual int workbookCount() const = 0;
  virtual Workbook& workbook(int position) = 0;  // 1-based
  virtual void activateWorkbook(Workbook& w) = 0;
  // Opens a workbook file; read-only refuses saving over itself.
  virtual Workbook& open(std::string_view path, bool readOnly) = 0;
  // Closes every workbook of this application.
  virtual void closeAll() = 0;
  // Closes the application: every later call on it or its workbooks fails with "disconnected".
  virtual void quit() = 0;
};

// A cell addressed like Range("B5"): throws RuntimeError when the letters name no column.
CellAddress RangeAddress(std::string_view address);

}  // namespace vlrs
