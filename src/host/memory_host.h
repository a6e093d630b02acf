#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/cell_store.h"
#include "host/host.h"
#include "host/number_format.h"
#include "host/sheet_change_record.h"

namespace vlrs {

class MemoryWorkbook;
class MemoryApplication;
class WorkbookFiles;

// One stored cell as the readers and writers of workbook files see it.
struct CellData {
  CellValue value;
  std::string numberFormat = "General";
  bool bold = false;
  std::string formula;  // "=SUM(A1:A3)", empty when none; `value` is then its cached result
  bool italic = false;
  bool operator==(const CellData&) const = default;
};

// A cell as file readers hand it to a sheet, with no string of its own: its number format by id
// (MemorySheet::formatId) and, for a text of the workbook's shared strings, that string's index
// (MemoryWorkbook::setSharedStrings) in place of a value.
struct ReadCell {
  CellValue value;  // ignored when sharedString is set
  std::optional<std::uint32_t> sharedString;
  std::string_view formula;  // "=SUM(A1:A3)", empty when none
  CellStore::Look look;
};

// A read-only view of a stored cell, valid until the sheet changes.
struct CellView {
  const CellValue& value;
  std::string_view numberFormat;
  bool bold;
  std::string_view formula;
  bool italic = false;
};

// The rectangle from the first to the last filled row and column; nothing for an empty sheet.
struct UsedRange {
  CellAddress first;
  CellAddress last;
  bool operator==(const UsedRange&) const = default;
};

// A worksheet kept in memory. Storage is sparse and compact (see CellStore), so a million-row sheet
// costs memory only for its filled cells, and a cell read is a constant-time lookup. Columns run to
// kMaxFileColumns so nothing a file holds is lost; rows to rowCount().
class MemorySheet : public Sheet {
 public:
  MemorySheet(MemoryWorkbook& book, std::string name);
  ~MemorySheet() override;

  // Sheet
  std::string name() const override;
  void rename(std::string_view newName) override;
  std::int32_t rowCount() const override;
  CellValue value(const CellAddress& a) const override;
  std::string text(const CellAddress& a) const override;
  bool bold(const CellAddress& a) const override;
  std::string numberFormat(const CellAddress& a) const override;
  bool holdsUncalculatedFormula(const CellAddress& a) const override;
  bool readsFromOtherThreads() const override;
  void setValue(const CellAddress& a, CellValue v) override;
  void setValueAsTyped(const CellAddress& a, std::string_view text) override;
  void setLiteralText(const CellAddress& a, std::string_view text) override;
  void setBold(const CellAddress& a, bool bold) override;
  void setNumberFormat(const CellAddress& a, std::string_view format) override;
  void selectColumn(int column) override;

  // For readers, writers and tests.
  bool italic(const CellAddress& a) const;
  std::string formula(const CellAddress& a) const;  // empty when none
  // Stores a formula text with its cached value (an empty value when the file held none).
  void setFormula(const CellAddress& a, std::string_view formula, CellValue cached = {});
  // Stores a whole cell at once (the fast path of file readers).
  void putCell(const CellAddress& a, CellData data);
  // The sheet's id of a number format code, made on first use; 0 is "General".
  std::uint32_t formatId(std::string_view code);
  // The same with a formula and, for a text of the workbook's shared strings, its index (ReadCell).
  void putCell(const CellAddress& a, ReadCell&& cell);
  // The stored cell, or nothing when the cell was never written or was cleared.
  std::optional<CellData> cell(const CellAddress& a) const;
  // Every stored cell, rows top down and columns left to right within a row.
  void forEachCell(const std::function<void(const CellAddress&, const CellView&)>& fn) const;
  std::optional<UsedRange> usedRange() const;
  std::size_t cellCount() const;
  // The column last selected with selectColumn, 0 when none.
  int selectedColumn() const;
  // Hidden sheets stay in the workbook and its files but are not shown.
  bool hidden() const;
  void setHidden(bool hidden);
  // The width a file gave a column, in its units (characters of the default font); nothing when
  // the column has the default width.
  std::optional<double> columnWidth(int column) const;
  bool columnHidden(int column) const;
  void setColumnWidth(int column, double width, bool hidden = false);
  // Every column with a width of its own, left to right.
  struct ColumnLook {
    double width = 0;
    bool hidden = false;
    bool operator==(const ColumnLook&) const = default;
  };
  const std::map<int, ColumnLook>& columnLooks() const;
  // What changed since the workbook was read or last saved (see MemoryWorkbook::forgetChanges).
  const SheetChangeRecord& changes() const;

 private:
  friend class MemoryWorkbook;
  void checkConnected() const;
  void checkAddress(const CellAddress& a) const;
  [[noreturn]] void refuseAddress(const CellAddress& a) const;  // the error checkAddress throws
  const std::string& formatCode(std::uint32_t id) const;
  void release();  // frees the cells of a closed workbook
  // Keeps usedRange up to date after a write of `a`: `kept` when the write surely left the cell
  // holding something, else the store is asked.
  void noteWritten(const CellAddress& a, bool kept);
  std::optional<UsedRange> scanUsedRange() const;

  MemoryWorkbook& book_;
  std::string name_;
  CellStore cells_;
  // The used range as cells come and go; unknown once a cell on its edge went, until asked again.
  mutable std::optional<UsedRange> used_;
  mutable bool usedKnown_ = true;
  std::vector<NumberFormat> formats_;  // id -> format read once; id 0 = "General"
  std::unordered_map<std::string, std::uint32_t> formatIds_;
  std::uint32_t lastFormat_ = 0;  // readers give a column's cells one format after another
  int selectedColumn_ = 0;
  std::map<int, ColumnLook> columns_;
  bool hidden_ = false;
  SheetChangeRecord changes_;
};

// A workbook kept in memory: its name ("Book1.xlsx"), full path (empty when never saved), sheets in
// order and the active one. `fromXls` gives its sheets the 65,536 rows of the old file format.
class MemoryWorkbook : public Workbook {
 public:
  explicit MemoryWorkbook(std::string name, int sheetCount = 1, bool fromXls = false);
  ~MemoryWorkbook() override;

  // Workbook
  std::string name() const override;
  std::string path() const override;
  bool readOnly() const override;
  int sheetCount() const override;
  MemorySheet& sheet(int position) override;
  MemorySheet* sheetByName(std::string_view name) override;
  MemorySheet& addSheetAfter(Sheet& after) override;
  MemorySheet* activeSheet() override;
  void activate(Sheet& s) override;
  bool dirty() const override;
  void setDirty(bool d) override;

  // For readers, writers, the application and tests.
  void setName(std::string name);
  void setPath(std::string path);
  void setReadOnly(bool r);
  bool fromXls() const;
  void setFromXls(bool x);
  // What the sheets hold now is what the file holds: their change records start again, and sheets
  // added from here on are new ones. Called once a workbook is read and after each save.
  void forgetChanges();
  // Appends a sheet with that name (the host's naming rules apply) and returns it; the first sheet
  // becomes the active one.
  MemorySheet& addSheet(std::string_view name);
  // Read-only access for writers of files.
  const MemorySheet& sheet(int position) const;
  // The shared strings of the file the workbook was read from, which its sheets' cells may refer to
  // by index (ReadCell); given once, before those cells.
  void setSharedStrings(std::shared_ptr<const SharedStringTable> table);
  // Position (1-based) of one of this workbook's sheets.
  int positionOf(const Sheet& s) const;
  // False once the workbook was closed or its application quit.
  bool connected() const;
  // Throws the "disconnected" error when not connected().
  void checkConnected() const;

 private:
  friend class MemoryApplication;
  friend class MemorySheet;
  std::string nextSheetName() const;
  // Empty when `name` is a valid new name for `self` (nullptr for a new sheet), else the reason.
  std::string sheetNameProblem(std::string_view name, const MemorySheet* self) const;
  void disconnect();

  std::string name_;
  std::string path_;
  bool readOnly_ = false;
  bool fromXls_ = false;
  bool dirty_ = false;
  bool open_ = true;
  const MemoryApplication* app_ = nullptr;
  std::vector<std::unique_ptr<MemorySheet>> sheets_;
  MemorySheet* active_ = nullptr;
  std::shared_ptr<const SharedStringTable> sharedStrings_;
};

// An application holding workbooks in memory; files are loaded and saved through a WorkbookFiles
// port. Closed workbooks stay as disconnected objects until the application goes, so a reference a
// form kept fails with "disconnected" instead of pointing nowhere.
class MemoryApplication : public Application {
 public:
  // `files` may be null: open() and save then fail with a clear error.
  explicit MemoryApplication(std::unique_ptr<WorkbookFiles> files = nullptr);
  ~MemoryApplication() override;

  // Application
  MemoryWorkbook* activeWorkbook() override;
  MemorySheet* activeSheet() override;
  int workbookCount() const override;
  MemoryWorkbook& workbook(int position) override;
  void activateWorkbook(Workbook& w) override;
  MemoryWorkbook& open(std::string_view path, bool readOnly) override;
  void closeAll() override;
  void quit() override;

  // A new, never saved workbook "BookN" with that many sheets; it becomes the active one.
  MemoryWorkbook& newWorkbook(int sheetCount = 3);
  // Takes a workbook built elsewhere (a test, a reader); it becomes the active one.
  MemoryWorkbook& addWorkbook(std::unique_ptr<MemoryWorkbook> w);
  // Closes one workbook without saving.
  void close(Workbook& w);
  // Saves to the workbook's own path; a read-only workbook refuses.
  void save(Workbook& w);
  // Saves under a new path (the workbook takes that path and name); a read-only workbook refuses
  // only its own path.
  void saveAs(Workbook& w, const std::string& path);
  bool hasQuit() const { return quit_; }
  void setFiles(std::unique_ptr<WorkbookFiles> files);
  // For a host where nothing but the caller writes to the sheets (no window the user types into):
  // their cells may then be read from other threads while the caller reads them.
  void allowReadsFromOtherThreads() { readsFromOtherThreads_ = true; }
  bool readsFromOtherThreads() const { return readsFromOtherThreads_; }

 private:
  void checkConnected() const;
  MemoryWorkbook& own(Workbook& w);
  WorkbookFiles& files();

  std::unique_ptr<WorkbookFiles> files_;
  std::vector<std::unique_ptr<MemoryWorkbook>> workbooks_;
  std::vector<std::unique_ptr<MemoryWorkbook>> closed_;
  MemoryWorkbook* active_ = nullptr;
  bool quit_ = false;
  bool readsFromOtherThreads_ = false;
  int nextBookNumber_ = 1;
};

// Inline: every cell read asks it.
inline bool MemoryWorkbook::connected() const {
  return open_ && (app_ == nullptr || !app_->hasQuit());
}

// The description of the error a call on a closed workbook or application raises.
inline constexpr std::string_view kDisconnectedText = "The object invoked has disconnected from its clients.";
inline constexpr int kErrDisconnected = -2147417848;  // 0x80010108

}  // namespace vlrs
