#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/cell_value.h"
#include "base/date_time.h"
#include "submit/filter_formula.h"

namespace vlrs {

// The filtered send's work table, held in memory for one run: named, typed fields appended first,
// then one record per row, then a filter that keeps exactly the records meeting a formula.

enum class FieldType { Integer, DateTime, VarChar };  // 32-bit whole number, date-time stamp, text

// Text sizes of the filtered send's fields, in characters.
inline constexpr std::size_t kMobileFieldSize = 20;
inline constexpr std::size_t kTextFieldSize = 500;

// A stored value: Null (monostate), or a value of the field's type.
using FieldValue = std::variant<std::monostate, std::int32_t, LocalDateTime, std::string>;
inline bool IsNull(const FieldValue& v) {
  return std::holds_alternative<std::monostate>(v);
}
// The text of a value: Null gives "", numbers their decimal form, dates the system's text form.
std::string FieldText(const FieldValue& v);

// A cell value the way the filtered send judges it: a number, or a text that reads as one.
bool IsNumericValue(const CellValue& v);
// A date, or a text that reads as one.
bool IsDateValue(const CellValue& v);

// The type of a filter column's field, from its cell on the first row of the walk: a number gives
// whole numbers (text for the mobile-number column, whose numbers do not fit 32 bits), a date
// dates, anything else text.
FieldType FilterColumnType(const CellValue& firstRowValue, bool isMobileColumn);

class RecordFilter;

class RecordSet {
 public:
  // Appends a field; false, and nothing changes, when one of that name exists (names compare
  // ignoring letter case). size: the most characters a text field holds.
  bool appendField(std::string_view name, FieldType type, std::size_t size = kTextFieldSize);
  std::optional<std::size_t> fieldIndex(std::string_view name) const;
  std::size_t fieldCount() const { return fields_.size(); }
  const std::string& fieldName(std::size_t field) const { return fields_[field].name; }
  FieldType fieldType(std::size_t field) const { return fields_[field].type; }

  // A new record with every field Null; set() fills it.
  void addNew();
  // Takes back the record added last.
  void cancelNew();
  // Stores a cell value into a field of the record added last, converted to the field's type:
  // - text: the value's text; empty cells and error values are Null;
  // - whole number: a number or numeric text, rounded half to even;
  // - date: a date, a date text (month/day/year) or a day serial.
  // A value that does not convert, or does not fit (a longer text, a number beyond 32 bits), is
  // left Null and false is given.
  bool set(std::size_t field, const CellValue& value);

  std::size_t size() const { return records_.size(); }
  const FieldValue& value(std::size_t record, std::size_t field) const { return records_[record][field]; }

  // Keeps the records meeting the filter (bound to these fields) and no others.
  void setFilter(const RecordFilter& filter);
  // Records passing the filter (all of them while none is set), in the order added.
  std::size_t recordCount() const;
  const std::vector<std::size_t>& selected() const;

 private:
  struct Field {
    std::string name;
    std::string foldedName;
    FieldType type;
    std::size_t size;
  };
  std::vector<Field> fields_;
  std::vector<std::vector<FieldValue>> records_;
  // Without a filter every record is selected.
  std::vector<std::size_t> selected_;
  bool filtered_ = false;
};

// A parsed formula checked against a record set's fields: every field exists, and every value can
// be compared with its field's type. Then:
// - a Null field fails every comparison, <> included;
// - text compares ignoring letter case, in character order; LIKE looks at a value's text;
// - whole numbers compare as numbers, dates as dates; a text value is read as a number or a date
//   (month/day/year) for such fields, and a number or a date is written out for text fields.
class RecordFilter {
 public:
  struct Bound;
  RecordFilter(RecordFilter&&) noexcept;
  RecordFilter& operator=(RecordFilter&&) noexcept;
  ~RecordFilter();
  bool matches(const RecordSet& records, std::size_t record) const;

 private:
  friend struct FilterBinder;
  explicit RecordFilter(std::unique_ptr<Bound> root);
  std::unique_ptr<Bound> root_;
};

struct FilterBinding {
  std::optional<RecordFilter> filter;
  std::string problem;  // why the formula cannot be applied to these fields, when there is no filter
};

FilterBinding BindFilter(const FilterNode& formula, const RecordSet& records, const FieldLabel& label = {});

}  // namespace vlrs
