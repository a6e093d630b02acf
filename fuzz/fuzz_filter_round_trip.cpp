// The filter criteria parser, by round trip: whatever it accepts, written back out as criteria,
// parses again to the same conditions; whatever it refuses comes with a reason. The tree is also
// bound to fields of every type and applied, which must neither fail nor keep more than it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/cell_value.h"
#include "base/number_text.h"
#include "base/text.h"
#include "submit/filter_formula.h"
#include "submit/record_set.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

namespace {

using vlrs::FilterNode;

// AND inside AND and OR inside OR say the same as one flat group; parentheses make such nests.
FilterNode Flattened(const FilterNode& node) {
  if (node.kind == FilterNode::Kind::Clause) return node;
  FilterNode out;
  out.kind = node.kind;
  for (const FilterNode& child : node.children) {
    FilterNode c = Flattened(child);
    if (c.kind == node.kind) {
      for (FilterNode& grandchild : c.children) out.children.push_back(std::move(grandchild));
    } else {
      out.children.push_back(std::move(c));
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return "'" + vlrs::ReplaceAll(text, "'", "''") + "'";
}

// Criteria that say what the tree says, with parentheses only where OR stands inside AND.
std::string Written(const FilterNode& node) {
  static const char* const ops[] = {"<", ">", "<=", ">=", "<>", "=", "LIKE"};
  if (node.kind == FilterNode::Kind::Clause) {
    const vlrs::FilterClause& c = node.clause;
    std::string out = "[" + c.field + "] " + ops[static_cast<int>(c.op)] + " ";
    switch (c.value.kind) {
      case vlrs::FilterValue::Kind::Text:
        return out + Quoted(c.value.text);
      case vlrs::FilterValue::Kind::Date:
        return out + "#" + c.value.text + "#";
      case vlrs::FilterValue::Kind::Number:
        return out + c.value.text;
    }
  }
  std::string out;
  const bool all = node.kind == FilterNode::Kind::All;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i > 0) out += all ? " AND " : " OR ";
    const FilterNode& child = node.children[i];
    const bool parens = all && child.kind == FilterNode::Kind::Any;
    out += parens ? "(" + Written(child) + ")" : Written(child);
  }
  return out;
}

bool Same(const FilterNode& a, const FilterNode& b) {
  if (a.kind != b.kind || a.children.size() != b.children.size()) return false;
  if (a.kind != FilterNode::Kind::Clause) {
    for (std::size_t i = 0; i < a.children.size(); ++i) {
      if (!Same(a.children[i], b.children[i])) return false;
    }
    return true;
  }
  const vlrs::FilterClause& x = a.clause;
  const vlrs::FilterClause& y = b.clause;
  return x.field == y.field && x.op == y.op && x.value.kind == y.value.kind && x.value.text == y.value.text &&
         (x.value.number == y.value.number || x.value.kind != vlrs::FilterValue::Kind::Number) &&
         x.value.date == y.value.date && x.like.kind == y.like.kind && x.like.text == y.like.text;
}

// One field per name the tree uses, typed by turns, with records holding every kind of value.
void Apply(const FilterNode& tree) {
  std::vector<std::string> names;
  std::vector<const FilterNode*> stack{&tree};
  while (!stack.empty()) {
    const FilterNode* n = stack.back();
    stack.pop_back();
    if (n->kind == FilterNode::Kind::Clause) {
      names.push_back(n->clause.field);
    } else {
      for (const FilterNode& c : n->children) stack.push_back(&c);
    }
  }
  vlrs::RecordSet records;
  const vlrs::FieldType types[] = {vlrs::FieldType::VarChar, vlrs::FieldType::Integer,
                                   vlrs::FieldType::DateTime};
  for (std::size_t i = 0; i < names.size(); ++i) records.appendField(names[i], types[i % 3], 8);
  const vlrs::CellValue values[] = {vlrs::CellValue(),
                                    vlrs::CellValue::Number(-7.5),
                                    vlrs::CellValue::Text("Bas"),
                                    vlrs::CellValue::Text("12/28/2009"),
                                    vlrs::CellValue::Date({2009, 12, 28, 9, 0, 0}),
                                    vlrs::CellValue::Text("it's long enough")};
  for (const vlrs::CellValue& v : values) {
    records.addNew();
    for (std::size_t f = 0; f < records.fieldCount(); ++f) records.set(f, v);
  }
  vlrs::FilterBinding bound = vlrs::BindFilter(tree, records);
  VLRS_FUZZ_CHECK(bound.filter.has_value() == bound.problem.empty());
  if (!bound.filter) return;
  records.setFilter(*bound.filter);
  VLRS_FUZZ_CHECK(records.recordCount() <= records.size());
}

void Check(std::string_view criteria) {
  const vlrs::FilterParse first = vlrs::ParseFilter(criteria);
  VLRS_FUZZ_CHECK(first.tree.has_value() == first.problem.empty());
  if (!first.tree) return;
  const std::string again = Written(*first.tree);
  const vlrs::FilterParse second = vlrs::ParseFilter(again);
  if (!second.tree) std::fprintf(stderr, "written: %s\nrefused: %s\n", again.c_str(), second.problem.c_str());
  VLRS_FUZZ_CHECK(second.tree.has_value());
  VLRS_FUZZ_CHECK(Same(Flattened(*first.tree), Flattened(*second.tree)));
  Apply(*first.tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view formula = vlrs::fuzz::AsText(data, size);
  Check(formula);
  Check(vlrs::FormulaCriteria(formula, vlrs::FormulaColumns(formula)));
  return 0;
}
