#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// The MMCellData field: one record per recipient, in number-list order. A record is its entries
// (column name, SOH, value) separated by STX; records are separated by DEL.
inline constexpr char kCellNameEnd = '\x01';         // SOH
inline constexpr char kCellEntrySeparator = '\x02';  // STX
inline constexpr char kCellRecordEnd = '\x7F';       // DEL

// A cell's text as an entry value: without the three separator bytes, which would break the field.
std::string CellDataValue(std::string_view text);
// An entry before any encoding: STX unless it opens its record, the name, SOH, the cleaned value.
void AppendCellEntry(std::string& out, bool opensRecord, std::string_view name, std::string_view text);

// Builds the field record by record, appending in place (linear in its length).
// - EntryByEntry (row-wise send): each entry, with its leading STX, goes through UrlEncode on its
//   own; the DEL record ends stay literal bytes.
// - Plain (grouped and filtered sends): the bytes as they are; the caller encodes the whole field.
class CellDataBuilder {
 public:
  enum class Encoding { EntryByEntry, Plain };
  explicit CellDataBuilder(Encoding encoding) : encoding_(encoding) {}

  // Adds an entry to the open record (opening one when none is open); the value is cleaned of the
  // separator bytes here.
  void addEntry(std::string_view name, std::string_view text);
  // EntryByEntry only: a whole record whose entries are already encoded as addEntry encodes them
  // (each with its leading STX but the first); an empty one adds nothing.
  void addEncodedRecord(std::string_view entries);
  // Ends the open record with DEL; a record without entries adds nothing.
  void endRecord();
  bool empty() const { return size() == 0; }
  std::size_t size() const { return done_ + field_.size(); }
  // The field without the DEL after the last record.
  std::string finish();
  // The same field as pieces in order, so it can be moved into a request body piece by piece
  // without ever being held twice.
  std::vector<std::string> finishInPieces();

 private:
  // A piece this long is set aside and a new one started.
  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
  void setAsideIfFull();

  Encoding encoding_;
  std::vector<std::string> pieces_;  // the field before field_
  std::size_t done_ = 0;             // bytes in pieces_
  std::string field_;
  std::string entry_;  // scratch, reused for every entry
  bool recordOpen_ = false;
};

}  // namespace vlrs
