/*
 * Plays the spreadsheet host in memory: an application owns workbooks, a workbook owns sheets, and
 * a sheet keeps its cells in a CellStore. A cell write checks the address, changes the store, then
 * updates the used range and the change record; edits such as setValue also mark the workbook
 * dirty, while putCell and setFormula leave that flag alone. Number formats are held once per
 * sheet and cells refer to them by id. Closing a workbook frees its contents but keeps the objects
 * in a list of closed ones, so an old reference still reaches a live object that reports
 * "disconnected". Saving writes the file first and only then forgets the recorded changes.
 */
#include "host/memory_host.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "host/number_format.h"
#include "host/typed_input.h"
#include "host/workbook_files.h"

namespace vlrs {

namespace {

constexpr std::int32_t kXlsRows = 65536;
constexpr int kXlsColumns = 256;
// The message in sheetNameProblem spells out the number 31, so the two must change together.
constexpr std::size_t kMaxSheetNameChars = 31;

[[noreturn]] void ThrowDisconnected() {
  throw RuntimeError(kErrDisconnected, std::string(kDisconnectedText));
}

std::string FileName(std::string_view path) {
  return Utf8OfPath(PathFromUtf8(path).filename());
}

// Gives paths one spelling so that open and saveAs can compare them as strings: "a/../b.xlsx" and
// "b.xlsx" come out equal. The clean-up is purely textual and resolves no symbolic links. If the
// absolute path cannot be formed, the path as given is used.
std::string NormalPath(std::string_view path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(PathFromUtf8(path), ec);
  if (ec) abs = PathFromUtf8(path);
  return Utf8OfPath(abs.lexically_normal());
}

// A look other than the plain one keeps a cell without value or formula.
bool HasLook(const CellStore::Look& look) {
  return look.format != 0 || look.bold || look.italic;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MemorySheet

MemorySheet::MemorySheet(MemoryWorkbook& book, std::string name) : book_(book), name_(std::move(name)) {
  // Format id 0 must be "General": it is the default in CellStore::Look, and reads index formats_
  // with it.
  formats_.emplace_back("General");
}

MemorySheet::~MemorySheet() = default;

void MemorySheet::checkConnected() const {
  book_.checkConnected();
}

// Tests connection and bounds in one condition; the limits depend on whether the workbook counts
// as .xls. Whatever fails goes to refuseAddress, which works out the error and throws.
void MemorySheet::checkAddress(const CellAddress& a) const {
  // Asked on every cell read and write: the common answer comes without a call.
  const bool xls = book_.fromXls_;
  const std::int32_t rows = xls ? kXlsRows : kMaxRows;
  const int maxColumn = xls ? kXlsColumns : kMaxFileColumns;
  if (book_.connected() && a.row >= 1 && a.row <= rows && a.column >= 1 && a.column <= maxColumn) [[likely]] {
    return;
  }
  refuseAddress(a);
}

void MemorySheet::refuseAddress(const CellAddress& a) const {
  // Comes first so that a closed workbook reports "disconnected" even when the address is wrong as
  // well.
  checkConnected();
  const int maxColumn = book_.fromXls() ? kXlsColumns : kMaxFileColumns;
  throw RuntimeError(kErrApplication, "The cell at row " + std::to_string(a.row) + ", column " +
                                          std::to_string(a.column) + " lies outside the worksheet (" +
                                          std::to_string(rowCount()) + " rows, " + std::to_string(maxColumn) +
                                          " columns).");
}

// Turns a format code into its index in formats_, adding the code when it is new. The first code
// added to a sheet gets id 1, the next new one 2, and a repeated code gets its earlier id back.
// Apart from "General", codes that differ only in case count as different.
std::uint32_t MemorySheet::formatId(std::string_view code) {
  // Readers ask once per cell: the plain comparisons come before the case-blind one.
  if (code.empty() || code == "General") return 0;
  // Neighbouring cells often share a format, so the id given last is tried before a key string is
  // built for the map.
  if (formats_[lastFormat_].code() == code) return lastFormat_;
  if (EqualsIgnoreCaseAscii(code, "General")) return 0;
  const std::string key(code);
  if (const auto it = formatIds_.find(key); it != formatIds_.end()) return lastFormat_ = it->second;
  // The id is the size before the append, which is the index the new entry is about to take.
  const auto id = lastFormat_ = static_cast<std::uint32_t>(formats_.size());
  formats_.emplace_back(key);
  formatIds_.emplace(key, id);
  return id;
}

// `id` must be one that formatId gave for this sheet; it is used as an index directly.
const std::string& MemorySheet::formatCode(std::uint32_t id) const {
  return formats_[id].code();
}

// Called when the workbook closes. The sheet object lives on for old references, so its cells are
// freed here, and the used range becomes known to be empty.
void MemorySheet::release() {
  cells_.clear();
  used_.reset();
  usedKnown_ = true;
}

// Keeps the used range current without scanning the sheet. `kept` true means the write surely left
// a cell there; false means the store has to be asked, since a look may still hold the cell. With
// a range of rows 2 to 9 and columns 2 to 4, a write at row 12, column 1 widens it to rows 2 to 12
// and columns 1 to 4.
void MemorySheet::noteWritten(const CellAddress& a, bool kept) {
  // Once the range is unknown, writes need not track it: the next usedRange call scans the whole
  // sheet anyway.
  if (!usedKnown_) return;
  if (kept || cells_.has(a.row, a.column)) {
    if (!used_) {
      used_ = UsedRange{a, a};
      return;
    }
    used_->first.row = std::min(used_->first.row, a.row);
    used_->first.column = std::min(used_->first.column, a.column);
    used_->last.row = std::max(used_->last.row, a.row);
    used_->last.column = std::max(used_->last.column, a.column);
    return;
  }
  // A cell gone from inside leaves the range as it is; one from its edge may shrink it.
  if (used_ && (a.row == used_->first.row || a.row == used_->last.row || a.column == used_->first.column ||
                a.column == used_->last.column)) {
    // With rows 2 to 9 and columns 2 to 4, clearing row 9, column 3 ends up here, while clearing
    // row 5, column 3 does not. The rescan is left to usedRange, so clearing many edge cells costs
    // one scan instead of one each.
    usedKnown_ = false;
  }
}

std::string MemorySheet::name() const {
  checkConnected();
  return name_;
}

void MemorySheet::rename(std::string_view newName) {
  checkConnected();
  // Passing this sheet exempts it from the duplicate test, so "data" can be renamed to "Data".
  const std::string problem = book_.sheetNameProblem(newName, this);
  if (!problem.empty()) throw RuntimeError(kErrApplication, problem);
  name_ = std::string(newName);
  book_.dirty_ = true;
}

std::int32_t MemorySheet::rowCount() const {
  checkConnected();
  return book_.fromXls() ? kXlsRows : kMaxRows;
}

CellValue MemorySheet::value(const CellAddress& a) const {
  checkAddress(a);
  return cells_.value(a.row, a.column);
}

// Value and format come from a single look-up; a cell never written shows as an empty text.
std::string MemorySheet::text(const CellAddress& a) const {
  checkAddress(a);
  const auto held = cells_.find(a.row, a.column);
  if (!held) return {};
  return formats_[held->look.format].format(held->value);
}

bool MemorySheet::readsFromOtherThreads() const {
  // A workbook has no application until addWorkbook sets it, so the answer is false while one is
  // still being loaded.
  return book_.app_ != nullptr && book_.app_->readsFromOtherThreads();
}

bool MemorySheet::italic(const CellAddress& a) const {
  checkAddress(a);
  return cells_.look(a.row, a.column).italic;
}

bool MemorySheet::bold(const CellAddress& a) const {
  checkAddress(a);
  return cells_.look(a.row, a.column).bold;
}

std::string MemorySheet::numberFormat(const CellAddress& a) const {
  checkAddress(a);
  return formats_[cells_.look(a.row, a.column).format].code();
}

bool MemorySheet::holdsUncalculatedFormula(const CellAddress& a) const {
  checkAddress(a);
  const std::string* f = cells_.formula(a.row, a.column);
  // A formula with an empty value beside it is one whose result was never stored.
  return f != nullptr && !f->empty() && cells_.value(a.row, a.column).isEmpty();
}

std::string MemorySheet::formula(const CellAddress& a) const {
  checkAddress(a);
  const std::string* f = cells_.formula(a.row, a.column);
  return f ? *f : std::string();
}

void MemorySheet::setValue(const CellAddress& a, CellValue v) {
  checkAddress(a);
  // Must be read before the value is moved into the store on the next line.
  const bool kept = !v.isEmpty();
  cells_.setValue(a.row, a.column, std::move(v));
  noteWritten(a, kept);
  changes_.noteCell(a, SheetChangeRecord::kValue);
  book_.dirty_ = true;
}

void MemorySheet::setValueAsTyped(const CellAddress& a, std::string_view text) {
  checkAddress(a);
  // put replaces the whole cell, so the present look is fetched here and handed back; otherwise
  // typing would lose bold and italic.
  CellStore::Look look = cells_.look(a.row, a.column);
  TypedInput in = InterpretTyped(text, formats_[look.format].code());
  // Typing sets a format only on a cell that has none of its own.
  const bool looks = !in.numberFormat.empty() && look.format == 0;
  // If the interpretation suggests a format for a typed date, a "General" cell takes it, while a
  // cell that already has its own format keeps that one.
  if (looks) look.format = formatId(in.numberFormat);
  // Both parts are read before the move below. The look is left out: when an empty value lands in
  // a bold cell, `kept` is false and noteWritten finds the cell by asking the store.
  const bool kept = !in.value.isEmpty() || !in.formula.empty();
  cells_.put(a.row, a.column, std::move(in.value), in.formula, look);
  noteWritten(a, kept);
  // The look is recorded as changed only when typing set a format.
  changes_.noteCell(a, SheetChangeRecord::kValue | (looks ? SheetChangeRecord::kLook : 0));
  book_.dirty_ = true;
}

void MemorySheet::setLiteralText(const CellAddress& a, std::string_view text) {
  // An empty text clears the value rather than storing a text of length zero. Going through
  // setValue also removes a formula and does the address check and the bookkeeping.
  setValue(a, text.empty() ? CellValue() : CellValue::Text(std::string(text)));
}

void MemorySheet::setBold(const CellAddress& a, bool b) {
  checkAddress(a);
  cells_.setBold(a.row, a.column, b);
  // Turning bold on always leaves a cell. Turning it off may drop one that held nothing else, so
  // noteWritten has to look.
  noteWritten(a, b);
  changes_.noteCell(a, SheetChangeRecord::kLook);
  book_.dirty_ = true;
}

void MemorySheet::setNumberFormat(const CellAddress& a, std::string_view format) {
  checkAddress(a);
  const std::uint32_t id = formatId(format);
  cells_.setFormat(a.row, a.column, id);
  // Id 0 is "General", which alone keeps no cell alive; setting it can therefore remove a cell
  // that had only a format.
  noteWritten(a, id != 0);
  changes_.noteCell(a, SheetChangeRecord::kLook);
  book_.dirty_ = true;
}

// Stores a formula together with its already known result and keeps the cell's look. An empty
// formula with an empty result clears both. The workbook's dirty flag is not touched.
void MemorySheet::setFormula(const CellAddress& a, std::string_view formula, CellValue cached) {
  checkAddress(a);
  const bool kept = !formula.empty() || !cached.isEmpty();
  cells_.put(a.row, a.column, std::move(cached), formula, cells_.look(a.row, a.column));
  noteWritten(a, kept);
  changes_.noteCell(a, SheetChangeRecord::kValue);
}

// Replaces value, formula and look together; nothing of the former cell survives. The format
// arrives as a code and is turned into this sheet's id first.
void MemorySheet::putCell(const CellAddress& a, CellData data) {
  checkAddress(a);
  const CellStore::Look look{formatId(data.numberFormat), data.bold, data.italic};
  const bool kept = !data.value.isEmpty() || !data.formula.empty() || HasLook(look);
  cells_.put(a.row, a.column, std::move(data.value), data.formula, look);
  noteWritten(a, kept);
  changes_.noteCell(a, SheetChangeRecord::kValue | SheetChangeRecord::kLook);
}

// The variant for cells whose format is already an id from formatId of this same sheet, and whose
// text may be just an index into the workbook's shared strings.
void MemorySheet::putCell(const CellAddress& a, ReadCell&& cell) {
  checkAddress(a);
  // A wrong id would be stored silently and only fail later, when a read indexes formats_ with it.
  if (cell.look.format >= formats_.size())
    throw std::out_of_range("a number format id this sheet never gave");
  if (cell.sharedString) {
    // The index means nothing without its table, so the store must hold the workbook's current one
    // before putShared. Comparing the pointers limits the switch to the first shared cell after a
    // table change.
    if (cells_.sharedStrings() != book_.sharedStrings_.get()) cells_.useSharedStrings(book_.sharedStrings_);
    cells_.putShared(a.row, a.column, *cell.sharedString, cell.formula, cell.look);
    noteWritten(a, true);
  } else {
    const bool kept = !cell.value.isEmpty() || !cell.formula.empty() || HasLook(cell.look);
    cells_.put(a.row, a.column, std::move(cell.value), cell.formula, cell.look);
    noteWritten(a, kept);
  }
  changes_.noteCell(a, SheetChangeRecord::kValue | SheetChangeRecord::kLook);
}

std::optional<CellData> MemorySheet::cell(const CellAddress& a) const {
  checkAddress(a);
  auto held = cells_.find(a.row, a.column);
  if (!held) return std::nullopt;
  const std::string* f = cells_.formula(a.row, a.column);
  return CellData{std::move(held->value), formats_[held->look.format].code(), held->look.bold,
                  f ? *f : std::string(), held->look.italic};
}

// `fn` must not write to this sheet: the walk holds references into the store's blocks, and a
// write that adds or drops a cell can move them.
void MemorySheet::forEachCell(const std::function<void(const CellAddress&, const CellView&)>& fn) const {
  checkConnected();
  cells_.forEach([&](int row, int column) {
    const auto held = cells_.find(row, column);
    const std::string* f = cells_.formula(row, column);
    fn(CellAddress{row, column}, CellView{held->value, formats_[held->look.format].code(), held->look.bold,
                                          f ? std::string_view(*f) : "", held->look.italic});
  });
}

// Although const, this fills the cached range when an earlier write left it unknown; further calls
// return the cached one until that happens again.
std::optional<UsedRange> MemorySheet::usedRange() const {
  checkConnected();
  if (!usedKnown_) {
    used_ = scanUsedRange();
    usedKnown_ = true;
  }
  return used_;
}

// Rows are visited top down, so the first filled row fixes the top and each later one becomes the
// new bottom. Row 3 filled from column 2 to 5 and row 7 from column 1 to 4 give rows 3 to 7,
// columns 1 to 5.
std::optional<UsedRange> MemorySheet::scanUsedRange() const {
  std::optional<UsedRange> used;
  for (int row = 1; row < cells_.rowLimit(); ++row) {
    const auto span = cells_.rowSpan(row);
    if (!span) continue;
    if (!used) {
      used = UsedRange{{row, span->first}, {row, span->second}};
    } else {
      used->first.column = std::min(used->first.column, span->first);
      used->last.column = std::max(used->last.column, span->second);
      used->last.row = row;
    }
  }
  return used;
}

std::size_t MemorySheet::cellCount() const {
  checkConnected();
  return cells_.cellCount();
}

void MemorySheet::selectColumn(int column) {
  checkConnected();
  const int maxColumn = book_.fromXls() ? kXlsColumns : kMaxFileColumns;
  if (column < 1 || column > maxColumn) {
    throw RuntimeError(kErrApplication, "There is no column " + std::to_string(column) + " to select.");
  }
  selectedColumn_ = column;
}

int MemorySheet::selectedColumn() const {
  checkConnected();
  return selectedColumn_;
}

bool MemorySheet::hidden() const {
  checkConnected();
  return hidden_;
}

void MemorySheet::setHidden(bool hidden) {
  checkConnected();
  // Setting the state the sheet already has records no change.
  if (hidden_ != hidden) changes_.noteHidden();
  hidden_ = hidden;
}

std::optional<double> MemorySheet::columnWidth(int column) const {
  checkConnected();
  const auto it = columns_.find(column);
  // Nothing for a column that was never given a width, as opposed to a width of zero.
  if (it == columns_.end()) return std::nullopt;
  return it->second.width;
}

bool MemorySheet::columnHidden(int column) const {
  checkConnected();
  const auto it = columns_.find(column);
  return it != columns_.end() && it->second.hidden;
}

// Sets width and hidden flag as a pair, so a caller changing one must pass the present value of
// the other.
void MemorySheet::setColumnWidth(int column, double width, bool hidden) {
  // Row 1 is valid on every sheet, so this reuses the cell check for the column alone.
  checkAddress(CellAddress{1, column});
  columns_[column] = ColumnLook{width, hidden};
  changes_.noteColumn(column);
}

const std::map<int, MemorySheet::ColumnLook>& MemorySheet::columnLooks() const {
  checkConnected();
  return columns_;
}

const SheetChangeRecord& MemorySheet::changes() const {
  checkConnected();
  return changes_;
}

// ---------------------------------------------------------------------------------------------
// MemoryWorkbook

MemoryWorkbook::MemoryWorkbook(std::string name, int sheetCount, bool fromXls)
    : name_(std::move(name)), fromXls_(fromXls) {
  for (int i = 1; i <= sheetCount; ++i) addSheet("Sheet" + std::to_string(i));
  // addSheet marks the workbook dirty, but a new workbook with its starting sheets has no edits
  // yet.
  dirty_ = false;
}

MemoryWorkbook::~MemoryWorkbook() = default;

void MemoryWorkbook::checkConnected() const {
  if (!connected()) ThrowDisconnected();
}

// Empties the sheets but leaves them in the list: callers may still hold references to them, and
// these must reach an object that can throw "disconnected".
void MemoryWorkbook::disconnect() {
  open_ = false;
  active_ = nullptr;
  for (auto& s : sheets_) s->release();
  sharedStrings_.reset();
}

std::string MemoryWorkbook::name() const {
  checkConnected();
  return name_;
}

std::string MemoryWorkbook::path() const {
  checkConnected();
  return path_;
}

bool MemoryWorkbook::readOnly() const {
  checkConnected();
  return readOnly_;
}

int MemoryWorkbook::sheetCount() const {
  checkConnected();
  return static_cast<int>(sheets_.size());
}

MemorySheet& MemoryWorkbook::sheet(int position) {
  checkConnected();
  if (position < 1 || position > static_cast<int>(sheets_.size())) {
    throw RuntimeError(kErrSubscript, "Subscript out of range");
  }
  return *sheets_[static_cast<std::size_t>(position - 1)];
}

const MemorySheet& MemoryWorkbook::sheet(int position) const {
  checkConnected();
  if (position < 1 || position > static_cast<int>(sheets_.size())) {
    throw RuntimeError(kErrSubscript, "Subscript out of range");
  }
  return *sheets_[static_cast<std::size_t>(position - 1)];
}

MemorySheet* MemoryWorkbook::sheetByName(std::string_view name) {
  checkConnected();
  for (auto& s : sheets_) {
    if (EqualsIgnoreCaseAscii(s->name_, name)) return s.get();
  }
  return nullptr;
}

// Finds the sheet by identity, not by name, and throws for one of another workbook. This also lets
// callers go from the general Sheet to this workbook's own object.
int MemoryWorkbook::positionOf(const Sheet& s) const {
  checkConnected();
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].get() == &s) return static_cast<int>(i + 1);
  }
  throw RuntimeError(kErrApplication, "The sheet does not belong to the workbook \"" + name_ + "\".");
}

std::string MemoryWorkbook::nextSheetName() const {
  // Starts at the count plus one and goes up past taken names; gaps below are not filled. With
  // Sheet1 and Sheet3 present it tries Sheet3, which is taken, and returns Sheet4.
  for (std::size_t n = sheets_.size() + 1;; ++n) {
    std::string candidate = "Sheet" + std::to_string(n);
    if (sheetNameProblem(candidate, nullptr).empty()) return candidate;
  }
}

// Returns the first rule the name breaks as a message for the user, or an empty string when it may
// be used. `self` is the sheet being renamed, or null for a new one.
std::string MemoryWorkbook::sheetNameProblem(std::string_view name, const MemorySheet* self) const {
  // Has to come first, because front() and back() below need at least one character.
  if (name.empty()) return "A sheet name cannot be blank.";
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (CharCount(name) > kMaxSheetNameChars) {
    return "The sheet name " + quoted + " is longer than 31 characters.";
  }
  if (const auto bad = name.find_first_of(":\\/?*[]"); bad != std::string_view::npos) {
    return "The sheet name " + quoted + " contains \"" + std::string(1, name[bad]) +
           "\"; a sheet name cannot contain any of : \\ / ? * [ ].";
  }
  if (name.front() == '\'' || name.back() == '\'') {
    return "The sheet name " + quoted + " begins or ends with an apostrophe, which a sheet name cannot.";
  }
  for (const auto& s : sheets_) {
    if (s.get() != self && EqualsIgnoreCaseAscii(s->name_, name)) {
      return "Cannot rename a sheet to the same name as another sheet (\"" + s->name_ + "\").";
    }
  }
  return {};
}

MemorySheet& MemoryWorkbook::addSheet(std::string_view name) {
  checkConnected();
  const std::string problem = sheetNameProblem(name, nullptr);
  if (!problem.empty()) throw RuntimeError(kErrApplication, problem);
  sheets_.push_back(std::make_unique<MemorySheet>(*this, std::string(name)));
  // Only the first sheet becomes active by itself; addSheetAfter, in contrast, always activates
  // the new one.
  if (active_ == nullptr) active_ = sheets_.back().get();
  dirty_ = true;
  return *sheets_.back();
}

MemorySheet& MemoryWorkbook::addSheetAfter(Sheet& after) {
  // Checks the connection and the ownership of `after` before anything is created.
  const int pos = positionOf(after);
  auto sheet = std::make_unique<MemorySheet>(*this, nextSheetName());
  MemorySheet& added = *sheet;
  // The 1-based position of `after` equals the 0-based index just behind it: after sheet 2, the
  // new one goes in at index 2 and becomes the third.
  sheets_.insert(sheets_.begin() + pos, std::move(sheet));
  active_ = &added;
  dirty_ = true;
  return added;
}

MemorySheet* MemoryWorkbook::activeSheet() {
  checkConnected();
  return active_;
}

void MemoryWorkbook::activate(Sheet& s) {
  const int pos = positionOf(s);
  active_ = sheets_[static_cast<std::size_t>(pos - 1)].get();
}

bool MemoryWorkbook::dirty() const {
  checkConnected();
  return dirty_;
}

void MemoryWorkbook::setDirty(bool d) {
  checkConnected();
  dirty_ = d;
}

void MemoryWorkbook::setName(std::string name) {
  checkConnected();
  name_ = std::move(name);
}

void MemoryWorkbook::setPath(std::string path) {
  checkConnected();
  path_ = std::move(path);
}

void MemoryWorkbook::setReadOnly(bool r) {
  checkConnected();
  readOnly_ = r;
}

bool MemoryWorkbook::fromXls() const {
  return fromXls_;
}

// The sheets read this flag on each address check, so the new limits apply at once to all of them.
// Cells already stored are not checked again.
void MemoryWorkbook::setFromXls(bool x) {
  checkConnected();
  fromXls_ = x;
}

// Sheets do not switch here; each takes up the new table when its next shared-string cell is put.
void MemoryWorkbook::setSharedStrings(std::shared_ptr<const SharedStringTable> table) {
  checkConnected();
  sharedStrings_ = std::move(table);
}

void MemoryWorkbook::forgetChanges() {
  checkConnected();
  for (const auto& s : sheets_) s->changes_.forget();
}

// ---------------------------------------------------------------------------------------------
// MemoryApplication

MemoryApplication::MemoryApplication(std::unique_ptr<WorkbookFiles> files) : files_(std::move(files)) {}

MemoryApplication::~MemoryApplication() = default;

void MemoryApplication::checkConnected() const {
  if (quit_) ThrowDisconnected();
}

void MemoryApplication::setFiles(std::unique_ptr<WorkbookFiles> files) {
  files_ = std::move(files);
}

// The file reader and writer is optional; without one the application still works in memory, and
// only opening from or saving to a file throws.
WorkbookFiles& MemoryApplication::files() {
  if (!files_) throw RuntimeError(kErrApplication, "This application cannot open or save workbook files.");
  return *files_;
}

// Turns the general Workbook into the application's own object. A closed workbook gives
// "disconnected", one that was never here a different error.
MemoryWorkbook& MemoryApplication::own(Workbook& w) {
  checkConnected();
  for (auto& b : workbooks_) {
    if (b.get() == &w) return *b;
  }
  for (auto& b : closed_) {
    if (b.get() == &w) ThrowDisconnected();
  }
  throw RuntimeError(kErrApplication, "The workbook does not belong to this application.");
}

MemoryWorkbook* MemoryApplication::activeWorkbook() {
  checkConnected();
  return active_;
}

MemorySheet* MemoryApplication::activeSheet() {
  checkConnected();
  return active_ != nullptr ? active_->activeSheet() : nullptr;
}

int MemoryApplication::workbookCount() const {
  checkConnected();
  return static_cast<int>(workbooks_.size());
}

MemoryWorkbook& MemoryApplication::workbook(int position) {
  checkConnected();
  if (position < 1 || position > static_cast<int>(workbooks_.size())) {
    throw RuntimeError(kErrSubscript, "Subscript out of range");
  }
  return *workbooks_[static_cast<std::size_t>(position - 1)];
}

void MemoryApplication::activateWorkbook(Workbook& w) {
  active_ = &own(w);
}

// Loads a file and makes it the active workbook. A file that is already open is only activated,
// and it keeps the read-only state it was opened with.
MemoryWorkbook& MemoryApplication::open(std::string_view path, bool readOnly) {
  checkConnected();
  const std::string full = NormalPath(path);
  for (auto& b : workbooks_) {
    if (!b->path_.empty() && b->path_ == full) {
      active_ = b.get();
      return *b;
    }
  }
  std::unique_ptr<MemoryWorkbook> loaded = files().load(PathFromUtf8(full), readOnly);
  if (!loaded) throw RuntimeError(kErrApplication, "The workbook \"" + full + "\" could not be opened.");
  loaded->path_ = full;
  // The loader may have set a name itself; the file name is only the fallback.
  if (loaded->name_.empty()) loaded->name_ = FileName(full);
  loaded->readOnly_ = readOnly;
  // Filling the sheets during loading may have set the flag, yet the workbook now equals its file.
  loaded->dirty_ = false;
  // Two files in different folders can share a name, and the final name is known only after
  // loading. On a clash the loaded workbook is discarded and the active one stays.
  for (auto& b : workbooks_) {
    if (EqualsIgnoreCaseAscii(b->name_, loaded->name_)) {
      throw RuntimeError(kErrApplication, "A workbook named \"" + loaded->name_ +
                                              "\" is already open. Close it before opening another "
                                              "workbook of the same name.");
    }
  }
  return addWorkbook(std::move(loaded));
}

MemoryWorkbook& MemoryApplication::newWorkbook(int sheetCount) {
  checkConnected();
  std::string name;
  do {
    // The counter moves on with every try and is not set back on closing, so a closed workbook's
    // number is not given again.
    name = "Book" + std::to_string(nextBookNumber_++);
  } while (std::any_of(workbooks_.begin(), workbooks_.end(),
                       [&](const auto& b) { return EqualsIgnoreCaseAscii(b->name_, name); }));
  return addWorkbook(std::make_unique<MemoryWorkbook>(name, sheetCount));
}

// Takes ownership, links the workbook to this application and makes it active. Names are not
// compared here; open and newWorkbook do that beforehand.
MemoryWorkbook& MemoryApplication::addWorkbook(std::unique_ptr<MemoryWorkbook> w) {
  checkConnected();
  if (!w) throw RuntimeError(kErrApplication, "There is no workbook to add.");
  w->app_ = this;
  workbooks_.push_back(std::move(w));
  active_ = workbooks_.back().get();
  return *active_;
}

void MemoryApplication::close(Workbook& w) {
  MemoryWorkbook& book = own(w);
  const auto it =
      std::find_if(workbooks_.begin(), workbooks_.end(), [&](const auto& b) { return b.get() == &book; });
  book.disconnect();
  // Only the owning pointer moves, so `book` stays valid for the comparison below. The slot it
  // leaves empty is erased next.
  closed_.push_back(std::move(*it));
  workbooks_.erase(it);
  // If the active workbook was closed, the last one in the list takes over, which need not be the
  // one used before it.
  if (active_ == &book) active_ = workbooks_.empty() ? nullptr : workbooks_.back().get();
}

void MemoryApplication::closeAll() {
  checkConnected();
  for (auto& b : workbooks_) {
    b->disconnect();
    closed_.push_back(std::move(b));
  }
  workbooks_.clear();
  active_ = nullptr;
}

void MemoryApplication::quit() {
  // Must run before the flag is set, because closeAll itself throws once the application has quit.
  // A second quit therefore fails with "disconnected".
  closeAll();
  quit_ = true;
}

void MemoryApplication::save(Workbook& w) {
  MemoryWorkbook& book = own(w);
  if (book.path_.empty()) {
    throw RuntimeError(kErrApplication, "The workbook \"" + book.name_ +
                                            "\" has never been saved; save it under a file name first.");
  }
  if (book.readOnly_) {
    throw RuntimeError(kErrApplication, "\"" + book.name_ +
                                            "\" is read-only. To keep your changes, save the workbook under "
                                            "another name.");
  }
  // The changes are forgotten and the flag cleared only after this returns, so a save that throws
  // leaves the workbook dirty with its record intact.
  files().save(book, PathFromUtf8(book.path_));
  book.forgetChanges();
  book.dirty_ = false;
}

void MemoryApplication::saveAs(Workbook& w, const std::string& path) {
  MemoryWorkbook& book = own(w);
  const std::string full = NormalPath(path);
  // A read-only workbook may be saved anywhere except over its own file; the comparison relies on
  // both paths having gone through NormalPath.
  if (book.readOnly_ && full == book.path_) {
    throw RuntimeError(kErrApplication, "\"" + book.name_ +
                                            "\" is read-only. To keep your changes, save the workbook under "
                                            "another name.");
  }
  files().save(book, PathFromUtf8(full));
  // From here on the workbook belongs to the new file: it takes its path and name and can be saved
  // normally, even if it was read-only before.
  book.path_ = full;
  book.name_ = FileName(full);
  book.readOnly_ = false;
  book.forgetChanges();
  book.dirty_ = false;
}

}  // namespace vlrs
