#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlrs::sim {

inline constexpr char kEntryNameEnd = '\x01';     // SOH between a column name and its value
inline constexpr char kEntrySeparator = '\x02';   // STX between the entries of a record
inline constexpr char kRecordSeparator = '\x7F';  // DEL between records

// One recipient's placeholder values: (column name, value) in the order sent.
using CellRecord = std::vector<std::pair<std::string, std::string>>;

// The decoded MMCellData field, one record per recipient. Both encodings our client uses (entries
// encoded one by one with literal DEL bytes between records, or the whole field encoded) decode to
// the same bytes, so this reads either. An empty field gives no records; an entry without its SOH
// makes the field malformed (nothing). Names and values stay as sent (Windows-1252 bytes).
std::optional<std::vector<CellRecord>> ParseCellData(std::string_view decoded);

// The template with every "#name#" of an entry replaced by the entry's value. The template is read
// once from left to right, so a value that itself looks like a placeholder stays as it is; an
// unknown name between "#" signs is left alone and its closing "#" may open the next placeholder.
std::string ExpandTemplate(std::string_view templateText, const CellRecord& record);

// SMS parts of a text of `chars` characters: one up to 160, else one per 153 started.
int SmsParts(std::size_t chars);

}  // namespace vlrs::sim
