#pragma once
#include <cstddef>
#include <optional>
#include <span>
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
using CellEntryView = std::pair<std::string_view, std::string_view>;

// The MMCellData field as it came in the form, still encoded, one record per recipient. Both
// encodings our client uses (entries encoded one by one with literal DEL bytes between records, or
// the whole field encoded) decode to the same bytes, so this reads either: the separators are found
// as the decoded field would show them, and only the names and values that are used get decoded.
// An empty field gives no records; an entry without its SOH makes the field malformed. Names and
// values are Windows-1252 bytes once decoded.
//
// Reads the record that starts at `at` into `entries` (encoded views into the field) and moves `at`
// past it: past its DEL, or one past the end after the last record. False when an entry has no SOH.
// A million-record field is read record by record into one small buffer.
bool ReadCellRecord(std::string_view encoded, std::size_t& at, std::vector<CellEntryView>& entries);
// The number of records, or nothing when the field is malformed.
std::optional<std::size_t> CountCellRecords(std::string_view encoded);
// Every record, names and values decoded.
std::optional<std::vector<CellRecord>> ParseCellData(std::string_view encoded);

// Fills the template (UTF-8) for one record after another: every "#name#" of an entry is replaced by
// the entry's value, the entries being encoded views of Windows-1252 as sent. The template is read once from
// left to right, so a value that itself looks like a placeholder stays as it is; an unknown name between "#"
// signs is left alone and its closing "#" may open the next placeholder. Which placeholders are
// filled depends only on the record's names, so the template is read again only when they change.
// Keeps views of the template and of the names: valid while they live.
class TemplateFiller {
 public:
  explicit TemplateFiller(std::string_view templateText) : template_(templateText) {}
  // Appends to `out` the template filled for `record`.
  void append(std::string& out, std::span<const CellEntryView> record);

 private:
  struct Step {
    std::size_t literalAt = 0;  // the template's text before the placeholder
    std::size_t literalLength = 0;
    std::size_t entry = 0;  // whose value fills it
  };
  void plan(std::span<const CellEntryView> record);

  std::string_view template_;
  bool planned_ = false;
  std::vector<std::string_view> names_;  // of the record the steps were planned for
  std::vector<Step> steps_;
  std::size_t tailAt_ = 0;  // the template's text after the last filled placeholder
};

// SMS parts of a text of `chars` characters: one up to 160, else one per 153 started.
int SmsParts(std::size_t chars);

}  // namespace vlrs::sim
