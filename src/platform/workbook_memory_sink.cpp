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
  while (!base.empty() && base.front() == '\'') base.erase(0, 1);
  while (!base.empty() && base.back() == '\'') base.pop_back();
  if (base.empty()) base = "Sheet";
  base = SubstrChars(base, 0, kMaxSheetNameChars);
  std::string candidate = base;
  for (int n = 2; book.sheetByName(candidate) != nullptr; ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    candidate = SubstrChars(base, 0, kMaxSheetNameChars - suffix.size()) + suffix;
  }
  return candidate;
}

void MemoryWorkbookSink::beginSheet(std::string_view name) {
  formatOfStyle_.clear();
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

void MemoryWorkbookSink::foundCell(const CellAddress& a, FoundCell&& found) {
  if (sheet_ == nullptr) beginSheet("Sheet1");
  constexpr std::uint32_t kUnknown = ~std::uint32_t{0};
  if (found.style >= formatOfStyle_.size()) formatOfStyle_.resize(std::size_t{found.style} + 1, kUnknown);
  std::uint32_t& format = formatOfStyle_[found.style];
  if (format == kUnknown) format = sheet_->numberFormatId(found.numberFormat);
  ReadCell cell{std::move(found.value), std::nullopt, found.formula, format, found.bold, found.italic};
  if (found.sharedString) {
    if (sharedStrings_ != nullptr && *found.sharedString < sharedStrings_->size()) {
      cell.sharedString = found.sharedString;
    } else {
      cell.value = CellValue::Text(std::string(found.sharedText));
    }
  }
  sheet_->putCell(a, std::move(cell));
}

void MemoryWorkbookSink::sharedStrings(std::shared_ptr<const SharedStringTable> table) {
  sharedStrings_ = table.get();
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
