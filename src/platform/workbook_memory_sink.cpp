#include "platform/workbook_memory_sink.h"

#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs {

namespace {

constexpr std::size_t kMaxSheetNameChars = 31;

}  // namespace

std::string MendedSheetName(std::string_view name, MemoryWorkbook& book) {
  std::string base;
  for (char c : name) {
    const bool forbidden = c == ':' || c == '\\' || c == '/' || c == '?' || c == '*' || c == '[' ||
                           c == ']' || (static_cast<unsigned char>(c) < 0x20);
    base.push_back(forbidden ? '_' : c);
  }
  // Cut to length first: the cut may leave an apostrophe at the end.
  base = SubstrChars(base, 0, kMaxSheetNameChars);
  while (!base.empty() && base.front() == '\'') base.erase(0, 1);
  while (!base.empty() && base.back() == '\'') base.pop_back();
  if (base.empty()) base = "Sheet";
  std::string candidate = base;
  for (int n = 2; book.sheetByName(candidate) != nullptr; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    candidate = SubstrChars(base, 0, kMaxSheetNameChars - suffix.size()) + suffix;
  }
  return candidate;
}

void MemoryWorkbookSink::beginSheet(std::string_view name) {
  formatOfStyle_.clear();  // format ids belong to one sheet
  try {
    sheet_ = &book_.addSheet(name);
  } catch (const RuntimeError&) {
    sheet_ = &book_.addSheet(MendedSheetName(name, book_));
  }
}

void MemoryWorkbookSink::cell(const CellAddress& a, CellData&& data) {
  if (sheet_ == nullptr) beginSheet("Sheet1");
  sheet_->putCell(a, std::move(data));
}

std::uint32_t MemoryWorkbookSink::formatOf(const CellLook& look) {
  // Styles are small numbers (an .xls numbers them from 0 up to a few thousand); a reader that
  // gives larger ones takes the lookup by format code each time.
  constexpr std::uint32_t kRememberedStyles = 1u << 16;
  if (look.style >= kRememberedStyles) return sheet_->formatId(look.numberFormat);
  if (look.style >= formatOfStyle_.size()) formatOfStyle_.resize(look.style + 1, kUnknownFormat);
  std::uint32_t& known = formatOfStyle_[look.style];
  if (known == kUnknownFormat) known = sheet_->formatId(look.numberFormat);
  return known;
}

void MemoryWorkbookSink::foundCell(const CellAddress& a, FoundCell&& found) {
  if (sheet_ == nullptr) beginSheet("Sheet1");
  // A shared string stays an index into the table the book keeps.
  sheet_->putCell(a, ReadCell{std::move(found.value), found.sharedString, found.formula,
                              CellStore::Look{formatOf(found.look), found.look.bold, found.look.italic}});
}

void MemoryWorkbookSink::sharedStrings(std::shared_ptr<const SharedStringTable> table) {
  WorkbookSink::sharedStrings(table);
  book_.setSharedStrings(std::move(table));
}

void MemoryWorkbookSink::columnWidth(int column, double width, bool hidden) {
  if (sheet_ == nullptr) beginSheet("Sheet1");
  sheet_->setColumnWidth(column, width, hidden);
}

void MemoryWorkbookSink::hideSheet() {
  if (sheet_ != nullptr) sheet_->setHidden(true);
}

void MemoryWorkbookSink::activateSheet(int position) {
  if (position >= 1 && position <= book_.sheetCount()) book_.activate(book_.sheet(position));
}

}  // namespace vlrs
