/*
 * Builds the cell data field from entries and records, holding it as a list of full pieces plus
 * the one being filled. Entries open a record, endRecord closes it, and finishing drops the last
 * record end and hands the pieces over. Separator bytes are stripped from values but not from
 * names.
 */
#include "submit/cell_data.h"

#include "gateway/url_encode.h"

namespace vlrs {

namespace {

bool IsSeparatorByte(char c) {
  return c == kCellNameEnd || c == kCellEntrySeparator || c == kCellRecordEnd;
}

void AppendCellDataValue(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (!IsSeparatorByte(c)) out.push_back(c);
  }
}

}  // namespace

void AppendCellEntry(std::string& out, bool opensRecord, std::string_view name, std::string_view text) {
  if (!opensRecord) out.push_back(kCellEntrySeparator);
  out.append(name);
  out.push_back(kCellNameEnd);
  AppendCellDataValue(out, text);
}

std::string CellDataValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendCellDataValue(out, text);
  return out;
}

void CellDataBuilder::addEntry(std::string_view name, std::string_view text) {
  // A piece is given its room once, so it is never copied as it grows.
  if (field_.capacity() < kPieceBytes && !pieces_.empty()) field_.reserve(kPieceBytes + kPieceBytes / 16);
  entry_.clear();
  AppendCellEntry(entry_, !recordOpen_, name, text);
  recordOpen_ = true;
  if (encoding_ == Encoding::EntryByEntry) {
    AppendUrlEncoded(field_, entry_);
  } else {
    field_.append(entry_);
  }
  setAsideIfFull();
}

void CellDataBuilder::addEncodedRecord(std::string_view entries) {
  if (entries.empty()) return;
  // Room is reserved from the second piece on, so a small field never takes a whole piece. The
  // extra sixteenth, 65536 bytes, is for the entry that crosses the limit.
  if (field_.capacity() < kPieceBytes && !pieces_.empty()) field_.reserve(kPieceBytes + kPieceBytes / 16);
  field_.append(entries);
  // Set by hand, because endRecord writes DEL only for an open record.
  recordOpen_ = true;
  setAsideIfFull();
  endRecord();
}

void CellDataBuilder::setAsideIfFull() {
  if (field_.size() < kPieceBytes) return;
  // Counted before the move, after which the size is no longer reliable.
  done_ += field_.size();
  pieces_.push_back(std::move(field_));
  field_ = std::string();
}

void CellDataBuilder::endRecord() {
  if (!recordOpen_) return;
  field_.push_back(kCellRecordEnd);
  recordOpen_ = false;
}

std::vector<std::string> CellDataBuilder::finishInPieces() {
  endRecord();
  pieces_.push_back(std::move(field_));
  field_ = std::string();
  done_ = 0;
  // A piece is set aside only after an entry, so the last DEL is always in the last piece.
  std::string& last = pieces_.back();
  // An empty builder still yields one piece, an empty one.
  if (!last.empty() && last.back() == kCellRecordEnd) last.pop_back();
  return std::move(pieces_);
}

std::string CellDataBuilder::finish() {
  std::vector<std::string> pieces = finishInPieces();
  if (pieces.size() == 1) return std::move(pieces.front());
  std::size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  std::string field;
  field.reserve(total);
  for (std::string& piece : pieces) {
    field += piece;
    // The swap frees each piece once copied; clear() could keep its memory.
    std::string().swap(piece);
  }
  return field;
}

}  // namespace vlrs
