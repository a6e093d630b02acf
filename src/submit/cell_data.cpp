#include "submit/cell_data.h"

#include "gateway/url_encode.h"

namespace vlrs {

namespace {

bool IsSeparatorByte(char c) {
  return c == kCellNameEnd || c == kCellEntrySeparator || c == kCellRecordEnd;
}

void AppendCleaned(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (!IsSeparatorByte(c)) out.push_back(c);
  }
}

}  // namespace

std::string CellDataValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCleaned(out, text);
  return out;
}

void CellDataBuilder::addEntry(std::string_view name, std::string_view text) {
  entry_.clear();
  if (recordOpen_) entry_.push_back(kCellEntrySeparator);
  entry_.append(name);
  entry_.push_back(kCellNameEnd);
  AppendCleaned(entry_, text);
  recordOpen_ = true;
  if (encoding_ == Encoding::EntryByEntry) {
    AppendUrlEncoded(field_, entry_);
  } else {
    field_.append(entry_);
  }
}

void CellDataBuilder::endRecord() {
  if (!recordOpen_) return;
  field_.push_back(kCellRecordEnd);
  recordOpen_ = false;
}

std::string CellDataBuilder::finish() {
  endRecord();
  if (!field_.empty() && field_.back() == kCellRecordEnd) field_.pop_back();
  return std::move(field_);
}

}  // namespace vlrs
