/*
 * Keeps rows as typed values in memory and picks those that meet a formula. Fields are appended
 * first, then addNew opens a record and set converts cells into it, leaving Null where a value
 * does not convert. BindFilter checks a parsed formula against the fields and turns it into a tree
 * of Bound nodes whose values are already folded, parsed or written out. setFilter walks that tree
 * for each record and keeps the indexes of the matches in selected_. Bound nodes hold field
 * indexes, so a filter belongs with the record set it was bound to.
 */
#include "submit/record_set.h"

#include <cmath>
#include <compare>
#include <limits>
#include <utility>

#include "base/number_text.h"
#include "base/text.h"
#include "submit/case_fold.h"

namespace vlrs {

namespace {

// The day serials of 1 January 100 and 31 December 9999, the dates the system holds.
constexpr double kFirstDateSerial = -657434;
constexpr double kLastDateSerial = 2958465.99999;

std::optional<std::int32_t> ToWholeNumber(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = RoundHalfEven(value);
  // The range is tested after rounding and before the cast, which is undefined for a value outside
  // it: 2147483647.4 rounds to 2147483647 and fits, 2147483647.5 rounds to 2147483648 and is
  // refused.
  if (rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

FieldValue AsText(const CellValue& v, std::size_t size) {
  if (v.isEmpty() || v.kind() == CellValue::Kind::Error) return {};
  std::string text = ValueToText(v);
  // A text has no more characters than bytes, so the characters are counted only when the bytes
  // exceed the size. A text that is too long becomes Null rather than being cut.
  if (text.size() > size && CharCount(text) > size) return {};
  return text;
}

FieldValue AsWholeNumber(const CellValue& v) {
  std::optional<double> n;
  if (v.kind() == CellValue::Kind::Number) {
    n = v.number();
  } else if (v.kind() == CellValue::Kind::Text) {
    n = ParseNumber(v.text());
  }
  if (!n) return {};
  if (const auto whole = ToWholeNumber(*n)) return *whole;
  return {};
}

FieldValue AsDate(const CellValue& v) {
  switch (v.kind()) {
    case CellValue::Kind::DateTime:
      return v.date();
    case CellValue::Kind::Text:
      if (const auto d = ParseDateTime(Trim(v.text()))) return *d;
      return {};
    case CellValue::Kind::Number:
      if (std::isfinite(v.number()) && v.number() >= kFirstDateSerial && v.number() <= kLastDateSerial) {
        return FromSerial(v.number());
      }
      return {};
    default:
      return {};
  }
}

}  // namespace

std::string FieldText(const FieldValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  if (const auto* d = std::get_if<LocalDateTime>(&v)) return SystemDateTimeText(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

bool IsNumericValue(const CellValue& v) {
  if (v.kind() == CellValue::Kind::Number) return true;
  return v.kind() == CellValue::Kind::Text && IsNumeric(v.text());
}

bool IsDateValue(const CellValue& v) {
  if (v.kind() == CellValue::Kind::DateTime) return true;
  return v.kind() == CellValue::Kind::Text && ParseDateTime(Trim(v.text())).has_value();
}

FieldType FilterColumnType(const CellValue& firstRowValue, bool isMobileColumn) {
  // Numbers are tested before dates, so a text that reads as both makes a number field. An empty
  // first cell passes neither test and gives text.
  if (IsNumericValue(firstRowValue)) return isMobileColumn ? FieldType::VarChar : FieldType::Integer;
  if (IsDateValue(firstRowValue)) return FieldType::DateTime;
  return FieldType::VarChar;
}

// ---- RecordSet.

bool RecordSet::appendField(std::string_view name, FieldType type, std::size_t size) {
  if (fieldIndex(name)) return false;
  fields_.push_back({std::string(name), FoldCase(name), type, size});
  // Records added earlier get a Null for the new field, so each record keeps exactly one value per
  // field and field indexes stay valid in it.
  for (auto& record : records_) record.emplace_back();
  return true;
}

std::optional<std::size_t> RecordSet::fieldIndex(std::string_view name) const {
  const std::string folded = FoldCase(name);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].foldedName == folded) return i;
  }
  return std::nullopt;
}

void RecordSet::addNew() {
  records_.emplace_back(fields_.size());
  // Once a filter is set, a new record stays out of the selection until setFilter runs again.
  if (!filtered_) selected_.push_back(records_.size() - 1);
}

void RecordSet::cancelNew() {
  if (records_.empty()) return;
  records_.pop_back();
  // After the pop, the removed record's index equals the new size: with three records, index 2
  // goes and the size is 2. If a filter had left that record out, the last selected index is
  // smaller and stays.
  if (!selected_.empty() && selected_.back() == records_.size()) selected_.pop_back();
}

bool RecordSet::set(std::size_t field, const CellValue& value) {
  if (records_.empty() || field >= fields_.size()) return false;
  const Field& f = fields_[field];
  FieldValue stored;
  switch (f.type) {
    case FieldType::VarChar:
      stored = AsText(value, f.size);
      break;
    case FieldType::Integer:
      stored = AsWholeNumber(value);
      break;
    case FieldType::DateTime:
      stored = AsDate(value);
      break;
  }
  // An empty cell is meant to be Null, so it counts as stored. Null from any other value means the
  // conversion failed.
  const bool fits = !IsNull(stored) || value.isEmpty();
  // The field is overwritten on failure too, so an earlier value does not survive a false result.
  records_.back()[field] = std::move(stored);
  return fits;
}

void RecordSet::setFilter(const RecordFilter& filter) {
  // The selection is rebuilt from all records, so a second filter replaces the first instead of
  // narrowing its result.
  selected_.clear();
  for (std::size_t r = 0; r < records_.size(); ++r) {
    if (filter.matches(*this, r)) selected_.push_back(r);
  }
  filtered_ = true;
}

std::size_t RecordSet::recordCount() const {
  return selected_.size();
}

const std::vector<std::size_t>& RecordSet::selected() const {
  return selected_;
}

// ---- Filter.

struct RecordFilter::Bound {
  FilterNode::Kind kind = FilterNode::Kind::Clause;
  std::size_t field = 0;
  FieldType type = FieldType::VarChar;
  FilterOp op = FilterOp::Equal;
  std::string text;  // folded: what a text field or LIKE compares with
  double number = 0;
  LocalDateTime date;
  LikePattern::Kind like = LikePattern::Kind::Whole;
  std::vector<Bound> children;
};

namespace {

bool Holds(FilterOp op, std::partial_ordering order) {
  // NaN compares as unordered, and unordered != 0 is true, so without this test <> would hold for
  // it.
  if (order == std::partial_ordering::unordered) return false;
  switch (op) {
    case FilterOp::Less:
      return order < 0;
    case FilterOp::Greater:
      return order > 0;
    case FilterOp::LessOrEqual:
      return order <= 0;
    case FilterOp::GreaterOrEqual:
      return order >= 0;
    case FilterOp::NotEqual:
      return order != 0;
    case FilterOp::Equal:
    case FilterOp::Like:
      return order == 0;
  }
  return false;
}

// Both texts must be folded already. An empty pattern matches every value as Prefix or Contains,
// but only an empty value as Whole.
bool Like(const std::string& folded, const std::string& pattern, LikePattern::Kind kind) {
  switch (kind) {
    case LikePattern::Kind::Whole:
      return folded == pattern;
    case LikePattern::Kind::Prefix:
      return folded.starts_with(pattern);
    case LikePattern::Kind::Contains:
      return folded.find(pattern) != std::string::npos;
  }
  return false;
}

bool MatchesClause(const RecordFilter::Bound& b, const FieldValue& v) {
  if (IsNull(v)) return false;
  if (b.op == FilterOp::Like) return Like(FoldCase(FieldText(v)), b.text, b.like);
  // A double holds every 32-bit integer exactly, so the bound keeps its fraction: a stored 5 is
  // less than 5.5 and not equal to it.
  if (const auto* n = std::get_if<std::int32_t>(&v)) return Holds(b.op, static_cast<double>(*n) <=> b.number);
  if (const auto* d = std::get_if<LocalDateTime>(&v)) return Holds(b.op, *d <=> b.date);
  if (const auto* s = std::get_if<std::string>(&v)) {
    // UTF-8 bytes sort in character order.
    return Holds(b.op, FoldCase(*s) <=> b.text);
  }
  return false;
}

// Stops at the first child that decides the result. With no children, All holds and Any does not.
bool Evaluate(const RecordFilter::Bound& b, const RecordSet& records, std::size_t record) {
  switch (b.kind) {
    case FilterNode::Kind::Clause:
      return MatchesClause(b, records.value(record, b.field));
    case FilterNode::Kind::All:
      for (const auto& c : b.children) {
        if (!Evaluate(c, records, record)) return false;
      }
      return true;
    case FilterNode::Kind::Any:
      for (const auto& c : b.children) {
        if (Evaluate(c, records, record)) return true;
      }
      return false;
  }
  return false;
}

}  // namespace

// These members are defined here because deleting a Bound through unique_ptr needs the complete
// type, which the header only declares.
RecordFilter::RecordFilter(std::unique_ptr<Bound> root) : root_(std::move(root)) {}
RecordFilter::RecordFilter(RecordFilter&&) noexcept = default;
RecordFilter& RecordFilter::operator=(RecordFilter&&) noexcept = default;
RecordFilter::~RecordFilter() = default;

bool RecordFilter::matches(const RecordSet& records, std::size_t record) const {
  // A filter that was moved from has no root and matches no record.
  return root_ != nullptr && Evaluate(*root_, records, record);
}

// Being a friend, it can reach the private constructor of RecordFilter. One binder serves one
// formula, and problem keeps the reason for the failure that stopped it.
struct FilterBinder {
  static RecordFilter Make(RecordFilter::Bound root) {
    return RecordFilter(std::make_unique<RecordFilter::Bound>(std::move(root)));
  }

  const RecordSet& records;
  const FieldLabel& label;
  std::string problem;

  // Works down the tree and gives up at the first node that cannot be bound, so a partly bound
  // tree never becomes a filter.
  std::optional<RecordFilter::Bound> bind(const FilterNode& node) {
    RecordFilter::Bound b;
    b.kind = node.kind;
    if (node.kind != FilterNode::Kind::Clause) {
      for (const auto& child : node.children) {
        auto c = bind(child);
        if (!c) return std::nullopt;
        b.children.push_back(std::move(*c));
      }
      return b;
    }
    const FilterClause& c = node.clause;
    const auto field = records.fieldIndex(c.field);
    if (!field) {
      problem = "'" + c.field + "' is no field: name a column between # signs such as #B#";
      return std::nullopt;
    }
    b.field = *field;
    b.type = records.fieldType(*field);
    b.op = c.op;
    // LIKE leaves before the type checks because MatchesClause compares it with the value's text,
    // whatever the field's type.
    if (c.op == FilterOp::Like) {
      b.text = FoldCase(c.like.text);
      b.like = c.like.kind;
      return b;
    }
    const FilterValue& v = c.value;
    const std::string name = label(c.field);
    switch (b.type) {
      case FieldType::VarChar:
        // A number or date is compared as written, character by character: in a text field "10" is
        // less than 9, because "1" sorts before "9".
        b.text = FoldCase(v.kind == FilterValue::Kind::Text   ? v.text
                          : v.kind == FilterValue::Kind::Date ? SystemDateTimeText(v.date)
                                                              : NumberToText(v.number));
        return b;
      case FieldType::Integer: {
        const std::string holds = name + " holds whole numbers (its first row holds a number), so ";
        if (v.kind == FilterValue::Kind::Number) {
          b.number = v.number;
          return b;
        }
        if (v.kind == FilterValue::Kind::Text) {
          // Numeric text is parsed once here, so evaluating a record needs no parsing, and a text
          // that is no number is reported before any record is tested.
          if (const auto n = ParseNumber(v.text)) {
            b.number = *n;
            return b;
          }
          problem = holds + WrittenValue(v) + " cannot be compared with it";
        } else {
          problem = holds + "the date " + WrittenValue(v) + " cannot be compared with it";
        }
        return std::nullopt;
      }
      case FieldType::DateTime: {
        const std::string holds = name + " holds dates (its first row holds a date), so ";
        if (v.kind == FilterValue::Kind::Date) {
          b.date = v.date;
          return b;
        }
        if (v.kind == FilterValue::Kind::Text) {
          if (const auto d = ParseDateTime(Trim(v.text))) {
            b.date = *d;
            return b;
          }
          problem = holds + WrittenValue(v) + " cannot be compared with it";
        } else {
          problem = holds + "the number " + WrittenValue(v) + " cannot be compared with it";
        }
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
};

FilterBinding BindFilter(const FilterNode& formula, const RecordSet& records, const FieldLabel& label) {
  const FieldLabel plain = [](std::string_view field) { return std::string(field); };
  // The binder holds a reference to the label, so plain is a local that outlives it. Both branches
  // are lvalues of one type, so no temporary copy is made.
  FilterBinder binder{records, label ? label : plain, {}};
  FilterBinding result;
  if (auto root = binder.bind(formula)) {
    result.filter = FilterBinder::Make(std::move(*root));
  } else {
    result.problem = std::move(binder.problem);
  }
  return result;
}

}  // namespace vlrs
