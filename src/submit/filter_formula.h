#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace vlrs {

// ---- The formula as the user writes it: worksheet columns between "#" signs ("#B# like 'Bas%'").

// The columns a formula names, in the order written, repeats included: each text between a pair of
// "#" signs, trimmed of spaces. A doubled "##" stands for one literal "#" and never delimits a column.
std::vector<std::string> FormulaColumns(std::string_view formula);

// Filter fields are named after their column: "FC_B".
inline constexpr std::string_view kFilterFieldPrefix = "FC_";

// The criteria the record set's filter reads: every "#C#" becomes "FC_C" for each column C, then
// every "##" becomes "#" (so "##12/28/2009##" reaches the filter as the date #12/28/2009#).
std::string FormulaCriteria(std::string_view formula, const std::vector<std::string>& columns);

// ---- The criteria language, parsed into a syntax tree; nothing else is ever evaluated.
//
//   criteria := any
//   any      := all { OR all }            (AND binds tighter than OR)
//   all      := part { AND part }
//   part     := "(" any ")" | field operator value
//   field    := a name, or any text in square brackets ([Due date])
//   operator := < | > | <= | >= | <> | = | LIKE
//   value    := 'text' (a quote inside written twice) | #date# (month/day/year) | number
//               (digits with a decimal point and an exponent, optionally signed)
//
// Keywords ignore letter case. LIKE takes a text with "*" or "%" at its end ('Bas%') or at both ends
// ('%as%'); without either it matches the whole text.

enum class FilterOp { Less, Greater, LessOrEqual, GreaterOrEqual, NotEqual, Equal, Like };

struct FilterValue {
  enum class Kind { Text, Date, Number };
  Kind kind = Kind::Text;
  std::string text;  // Text: without its quotes; Date and Number: as written
  double number = 0;
  LocalDateTime date;
};

// What LIKE looks for: the whole text, its start, or a piece anywhere.
struct LikePattern {
  enum class Kind { Whole, Prefix, Contains };
  Kind kind = Kind::Whole;
  std::string text;  // without the wildcards
};

struct FilterClause {
  std::string field;
  FilterOp op = FilterOp::Equal;
  FilterValue value;
  LikePattern like;  // op == Like
};

struct FilterNode {
  enum class Kind { Clause, All, Any };  // a comparison, AND of children, OR of children
  Kind kind = Kind::Clause;
  FilterClause clause;
  std::vector<FilterNode> children;  // two or more for All and Any
};

// How a field is written in problem texts (the filtered send names "FC_B" as "#B#"); by default the
// field name itself.
using FieldLabel = std::function<std::string(std::string_view field)>;

struct FilterParse {
  std::optional<FilterNode> tree;
  std::string problem;  // why the criteria were refused, when there is no tree
};

// Parentheses may nest this deep.
inline constexpr int kMaxFilterNesting = 64;

FilterParse ParseFilter(std::string_view criteria, const FieldLabel& label = {});

// A value as the user would write it: 'it''s', #12/28/2009#, 5.
std::string WrittenValue(const FilterValue& value);

}  // namespace vlrs
