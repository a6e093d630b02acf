/*
 * Checks the way from a formula with #column# signs to a parsed filter. FormulaColumns finds the
 * columns and FormulaCriteria turns them into FC_ field names; ParseFilter then reads such
 * criteria and returns either a tree or a text saying what is wrong. The tests cover the two
 * stages separately, with tables of inputs and expected results. Trees are compared as text:
 * Describe flattens one into a single line, so a difference in grouping, operator or value kind
 * shows in the failure message.
 */
#include "submit/filter_formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

// The tree in one line: clauses as "field op value", LIKE with its kind, AND/OR groups in brackets.
std::string Describe(const FilterNode& node) {
  // A clause is a leaf and returns from this branch; a group falls through to the loop, which
  // calls Describe for each child.
  if (node.kind == FilterNode::Kind::Clause) {
    const FilterClause& c = node.clause;
    // Indexed by the numeric value of FilterOp, so the entries must stay in the order of that
    // enum.
    static const char* const ops[] = {"<", ">", "<=", ">=", "<>", "=", "LIKE"};
    std::string out = c.field + " " + ops[static_cast<int>(c.op)] + " ";
    // LIKE keeps its pattern in c.like instead of c.value, so it has to return before the switch
    // on the value's kind.
    if (c.op == FilterOp::Like) {
      // Follows the order of the LIKE kinds in the same way. The wildcards are already gone from
      // the text: 'Bas%' reads "prefix:Bas" and '*as*' reads "contains:as".
      const char* kinds[] = {"whole", "prefix", "contains"};
      return out + kinds[static_cast<int>(c.like.kind)] + ":" + c.like.text;
    }
    switch (c.value.kind) {
      case FilterValue::Kind::Text:
        return out + "text:" + c.value.text;
      case FilterValue::Kind::Date:
        // Shows the time on the 24-hour clock, so 10:30 PM reads 22:30 and a date without a time
        // reads 00:00.
        return out + "date:" + FormatDateTime(c.value.date, "m/d/yyyy hh:nn");
      case FilterValue::Kind::Number: {
        // std::to_string prints a double with six decimals, which is why 1.5e3 is expected as
        // 1500.000000.
        std::string n = std::to_string(c.value.number);
        return out + "number:" + n;
      }
    }
  }
  // The brackets make precedence visible. "B = 1 OR C = 2 AND D = 3" puts the AND group inside the
  // OR, and three conditions joined by AND form one flat group. Parentheses around a single
  // condition add no group.
  std::string out = node.kind == FilterNode::Kind::All ? "AND[" : "OR[";
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    if (i > 0) out += ", ";
    out += Describe(node.children[i]);
  }
  return out + "]";
}

// The criteria as typed and the line that Describe has to produce for them.
struct Accepted {
  const char* criteria;
  const char* tree;
};

TEST(ParseFilterTest, AcceptedCriteria) {
  const Accepted cases[] = {
      {"FC_B like 'Bas%'", "FC_B LIKE prefix:Bas"},
      {"FC_B LIKE 'Bas*'", "FC_B LIKE prefix:Bas"},
      {"FC_B Like '%as%'", "FC_B LIKE contains:as"},
      {"FC_B like '*as*'", "FC_B LIKE contains:as"},
      {"FC_B like 'Basket'", "FC_B LIKE whole:Basket"},
      {"FC_B like '%'", "FC_B LIKE prefix:"},
      {"FC_B>#12/28/2009#", "FC_B > date:12/28/2009 00:00"},
      {"FC_B >= # 12/28/2009 10:30 PM #", "FC_B >= date:12/28/2009 22:30"},
      {"FC_B > '12/28/2009'", "FC_B > text:12/28/2009"},
      {"FC_B<=1.5e3", "FC_B <= number:1500.000000"},
      {"FC_B >= -2", "FC_B >= number:-2.000000"},
      {"FC_B = .5", "FC_B = number:0.500000"},
      {"FC_B <> 'it''s'", "FC_B <> text:it's"},
      {"FC_B = ''", "FC_B = text:"},
      {"FC_B<'x'", "FC_B < text:x"},
      {"[FC_B] = 1", "FC_B = number:1.000000"},
      {"[Due date]='x'", "Due date = text:x"},
      {"A = 'x'", "A = text:x"},
      {"FC_B = 1 AND FC_C = 2 OR FC_D = 3",
       "OR[AND[FC_B = number:1.000000, FC_C = number:2.000000], FC_D = number:3.000000]"},
      {"FC_B = 1 OR FC_C = 2 AND FC_D = 3",
       "OR[FC_B = number:1.000000, AND[FC_C = number:2.000000, FC_D = number:3.000000]]"},
      {"(FC_B = 1 OR FC_C = 2) AND FC_D = 3",
       "AND[OR[FC_B = number:1.000000, FC_C = number:2.000000], FC_D = number:3.000000]"},
      {"FC_B = 1 and FC_C = 2 and FC_D = 3",
       "AND[FC_B = number:1.000000, FC_C = number:2.000000, FC_D = number:3.000000]"},
      {"((FC_B = 1))", "FC_B = number:1.000000"},
      {"fc_b=1\tor\r\nfc_c=2", "OR[fc_b = number:1.000000, fc_c = number:2.000000]"},
  };
  for (const auto& c : cases) {
    const FilterParse parsed = ParseFilter(c.criteria);
    // An assertion, because the next line dereferences the tree; the parser's own complaint is
    // printed if there is none.
    ASSERT_TRUE(parsed.tree) << c.criteria << ": " << parsed.problem;
    EXPECT_EQ(Describe(*parsed.tree), c.tree) << c.criteria;
  }
}

// The criteria are std::string because one case is put together from 65 parentheses on each side.
struct Rejected {
  std::string criteria;
  const char* problem;
};

// Each input must give no tree and exactly this message. Where a word is at fault the message
// quotes it, so changing the wording in the parser means changing this table.
TEST(ParseFilterTest, RejectedCriteriaSayWhatIsWrong) {
  const Rejected cases[] = {
      {"", "it holds no condition"},
      {"   ", "it holds no condition"},
      {"FC_B", "a comparison (<, >, <=, >=, <>, = or LIKE) must follow #B#"},
      {"FC_B 'x'", "a comparison (<, >, <=, >=, <>, = or LIKE) must follow #B#, not 'x'"},
      {"FC_B >", "a value must follow '#B# >'"},
      {"FC_B == 1", "a value must follow '#B# =', not '='"},
      {"FC_B like", "a value must follow '#B# LIKE'"},
      {"FC_B = Tower",
       "'Tower' is no value: write a text in single quotes ('Tower'), a date between # signs (#12/28/2009#) "
       "or "
       "a number"},
      {"FC_B = 'Tower", "a text in single quotes is not closed: 'Tower"},
      {"FC_B = 'it''s", "a text in single quotes is not closed: 'it''s"},
      {"FC_B > #12/28/2009", "a date between # signs is not closed: #12/28/2009"},
      {"FC_B > #13/45/2009#", "#13/45/2009# is no date written month/day/year"},
      {"FC_B > ##", "## is no date written month/day/year"},
      {"FC_B like '%Bas'", "LIKE takes * or % only at the end or at both ends of its text, not as in '%Bas'"},
      {"FC_B like 'B%s'", "LIKE takes * or % only at the end or at both ends of its text, not as in 'B%s'"},
      {"FC_B like 5", "LIKE takes a text in single quotes, not 5"},
      {"FC_B like #1/2/2009#", "LIKE takes a text in single quotes, not #1/2/2009#"},
      {"(FC_B = 1", "a '(' is not closed"},
      {"(FC_B = 1 FC_C = 2)", "#C# cannot follow a condition: join conditions with AND or OR"},
      {"FC_B = 1)", "a ')' has no '(' before it"},
      {"FC_B = 1 AND", "it ends where a condition should start"},
      {"FC_B = 1 OR OR FC_C = 1", "a condition starts with a column such as #B#, not 'OR'"},
      {"FC_B = 1 FC_C = 2", "#C# cannot follow a condition: join conditions with AND or OR"},
      {"5 < FC_B", "a condition starts with a column such as #B#, not '5'"},
      {"'x' = FC_B", "a condition starts with a column such as #B#, not 'x'"},
      {"()", "a condition starts with a column such as #B#, not ')'"},
      {"[FC_B = 1", "a field name in square brackets is not closed: [FC_B = 1"},
      {"[] = 1", "'[]' names no field"},
      {"FC_B = 1]", "a ']' has no '[' before it"},
      {"FC_B = [x]", "a value must follow '#B# =', not [x]"},
      {"NOT FC_B = 1", "a comparison (<, >, <=, >=, <>, = or LIKE) must follow NOT, not #B#"},
      {"FC_B = 1; DELETE",
       "'1;' is no value: write a text in single quotes ('1;'), a date between # signs "
       "(#12/28/2009#) or a number"},
      {"FC_B = 1e999",
       "'1e999' is no value: write a text in single quotes ('1e999'), a date between # signs "
       "(#12/28/2009#) or a number"},
      {std::string(65, '(') + "FC_B = 1" + std::string(65, ')'), "parentheses are nested more than 64 deep"},
  };
  // Turns field names into what the messages show: FC_B appears as #B#, FC_C as #C# and any other
  // name as it is. This is how a message speaks of the user's columns instead of the internal
  // fields.
  const FieldLabel label = [](std::string_view f) {
    return f == "FC_B" ? std::string("#B#") : f == "FC_C" ? std::string("#C#") : std::string(f);
  };
  for (const auto& c : cases) {
    const FilterParse parsed = ParseFilter(c.criteria, label);
    EXPECT_FALSE(parsed.tree) << c.criteria;
    EXPECT_EQ(parsed.problem, c.problem) << c.criteria;
  }
}

// The accepted side of the nesting limit: 64 levels pass here, while 65 are refused in the table
// above.
TEST(ParseFilterTest, NestingUpToTheLimitIsAccepted) {
  const std::string criteria = std::string(64, '(') + "FC_B = 1" + std::string(64, ')');
  EXPECT_TRUE(ParseFilter(criteria).tree);
}

// One formula with the columns found in it and the criteria made from both.
struct ColumnsCase {
  const char* formula;
  std::vector<std::string> columns;
  const char* criteria;
};

// Columns are listed in order of appearance with repeats kept, so #B#, #C#, #B# gives B, C, B. A
// single sign without a partner, as in "#B = 1", names no column and stays in the text.
TEST(FormulaColumnsTest, ColumnsAndTheCriteriaTheyBecome) {
  const ColumnsCase cases[] = {
      {"#B# like 'Bas%'", {"B"}, "FC_B like 'Bas%'"},
      {"#B#>'12/28/2009'", {"B"}, "FC_B>'12/28/2009'"},
      // A doubled sign is a literal sign: the date reaches the filter between single signs.
      {"#B#>##12/28/2009##", {"B"}, "FC_B>#12/28/2009#"},
      {"#B# = 1 AND #C# <> 'x' OR #B# > 0", {"B", "C", "B"}, "FC_B = 1 AND FC_C <> 'x' OR FC_B > 0"},
      // The column is trimmed; the text between the signs is not, so it stays in the criteria.
      {"# C # = 1", {"C"}, "# C # = 1"},
      {"#AB# = 1", {"AB"}, "FC_AB = 1"},
      {"no columns = 1", {}, "no columns = 1"},
      {"#B = 1", {}, "#B = 1"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    // The columns found here are passed on to FormulaCriteria, which replaces the signs of those
    // columns, so both steps are checked on the same list.
    const auto columns = FormulaColumns(c.formula);
    EXPECT_EQ(columns, c.columns) << c.formula;
    EXPECT_EQ(FormulaCriteria(c.formula, columns), c.criteria) << c.formula;
  }
}

}  // namespace
}  // namespace vlrs
