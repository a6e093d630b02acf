/*
 * Checks the in-memory table behind the filtered send and the filter that picks records from it.
 * Fields are declared first; addNew then opens a record, and set writes into the newest one,
 * converting each cell value to the type of its field. A criteria text passes through ParseFilter
 * and then BindFilter, which checks it against the fields, before setFilter applies it. From then
 * on selected and recordCount show only the records that meet it. FilterTest keeps one small table
 * for the tests of that path.
 */
#include "submit/record_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "submit/filter_formula.h"

namespace vlrs {
namespace {

// The first declaration of a name wins. The later "a" and "B" return false and change neither the
// type nor the number of fields, and a look-up finds the field in either letter case.
TEST(RecordSetTest, RepeatedFieldNamesAreSkippedIgnoringCase) {
  RecordSet set;
  EXPECT_TRUE(set.appendField("A", FieldType::VarChar, kMobileFieldSize));
  EXPECT_TRUE(set.appendField("B", FieldType::VarChar));
  EXPECT_FALSE(set.appendField("a", FieldType::Integer));
  EXPECT_FALSE(set.appendField("B", FieldType::DateTime));
  ASSERT_EQ(set.fieldCount(), 2u);
  EXPECT_EQ(set.fieldType(0), FieldType::VarChar);
  EXPECT_EQ(set.fieldIndex("b"), 1u);
  EXPECT_FALSE(set.fieldIndex("C"));
}

// The first row's cell, whether its column is the one with the mobile numbers, and the field type
// that must follow.
struct TypeCase {
  CellValue firstRow;
  bool mobileColumn;
  FieldType type;
};

// Text that reads as a number or a date counts as one, even with blanks around it, while "98-765",
// a truth value and an empty cell give a text field. The mobile column is text even when it holds
// a number: 9800000001 would not fit into 32 bits.
TEST(RecordSetTest, FilterColumnTypeComesFromTheFirstRow) {
  const TypeCase cases[] = {
      {CellValue::Number(42), false, FieldType::Integer},
      {CellValue::Number(9800000001), true, FieldType::VarChar},
      {CellValue::Text(" 42 "), false, FieldType::Integer},
      {CellValue::Date({2009, 12, 28, 0, 0, 0}), false, FieldType::DateTime},
      {CellValue::Text("12/28/2009"), false, FieldType::DateTime},
      {CellValue::Text("Basket"), false, FieldType::VarChar},
      {CellValue::Text("98-765"), false, FieldType::VarChar},
      {CellValue(), false, FieldType::VarChar},
      {CellValue::Boolean(true), false, FieldType::VarChar},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FilterColumnType(c.firstRow, c.mobileColumn), c.type) << ValueToText(c.firstRow);
  }
}

// One value put into a field of the given type and size; stored is what the field must hold
// afterwards, which is empty when the value does not fit.
struct StoreCase {
  FieldType type;
  std::size_t size;
  CellValue value;
  bool fits;
  FieldValue stored;
};

// Halves round to the even neighbour: 12.5 gives 12 and 13.5 gives 14. 3e9 lies beyond the 32-bit
// range. Day 40175 is 12/28/2009, while "28/12/2009" has no month 28. The size of a text field
// counts characters, not bytes: "cafés" takes six bytes and still fits into 5. An empty cell fits,
// although it stores nothing.
TEST(RecordSetTest, ValuesAreStoredInTheFieldTypeOrLeftEmpty) {
  const LocalDateTime dec28{2009, 12, 28, 0, 0, 0};
  const StoreCase cases[] = {
      {FieldType::Integer, 0, CellValue::Number(12.5), true, std::int32_t{12}},
      {FieldType::Integer, 0, CellValue::Number(13.5), true, std::int32_t{14}},
      {FieldType::Integer, 0, CellValue::Text("42"), true, std::int32_t{42}},
      {FieldType::Integer, 0, CellValue::Text("Tower"), false, {}},
      {FieldType::Integer, 0, CellValue::Number(3e9), false, {}},
      {FieldType::Integer, 0, CellValue::Date(dec28), false, {}},
      {FieldType::Integer, 0, CellValue(), true, {}},
      {FieldType::DateTime, 0, CellValue::Date(dec28), true, dec28},
      {FieldType::DateTime, 0, CellValue::Text(" 12/28/2009 "), true, dec28},
      {FieldType::DateTime, 0, CellValue::Number(40175), true, dec28},
      {FieldType::DateTime, 0, CellValue::Text("28/12/2009"), false, {}},
      {FieldType::VarChar, 5, CellValue::Text("hello"), true, std::string("hello")},
      {FieldType::VarChar, 5, CellValue::Text("caf\xC3\xA9s"), true, std::string("caf\xC3\xA9s")},
      {FieldType::VarChar, 5, CellValue::Text("hello!"), false, {}},
      {FieldType::VarChar, 20, CellValue::Number(9800000001), true, std::string("9800000001")},
      {FieldType::VarChar, 20, CellValue::Error("#N/A"), false, {}},
      {FieldType::VarChar, 20, CellValue::Date(dec28), true, std::string("12/28/2009")},
  };
  for (const auto& c : cases) {
    RecordSet set;
    set.appendField("F", c.type, c.size);
    set.addNew();
    EXPECT_EQ(set.set(0, c.value), c.fits) << ValueToText(c.value);
    EXPECT_EQ(set.value(0, 0), c.stored) << ValueToText(c.value);
  }
}

// A record begun with addNew can be withdrawn as a whole, and the one before it stays.
TEST(RecordSetTest, CancelNewTakesBackTheLastRecord) {
  RecordSet set;
  set.appendField("A", FieldType::VarChar);
  set.addNew();
  set.set(0, CellValue::Text("kept"));
  set.addNew();
  set.cancelNew();
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.recordCount(), 1u);
}

// Four records: a name (text), an amount (whole number) and a date; the last one has them empty.
class FilterTest : public ::testing::Test {
 protected:
  FilterTest() {
    set.appendField("Name", FieldType::VarChar);
    set.appendField("Amount", FieldType::Integer);
    set.appendField("Due", FieldType::DateTime);
    add("Basket", 9, CellValue::Date({2009, 12, 27, 0, 0, 0}));
    add("bastion", 10, CellValue::Date({2009, 12, 28, 0, 0, 0}));
    add("Tower", 100, CellValue::Date({2009, 12, 29, 8, 0, 0}));
    add("", 0, CellValue());
    // add takes a text and a number, so it cannot leave these fields empty. They are overwritten
    // here while the record is still the newest, the one that set writes to.
    set.set(0, CellValue());
    set.set(1, CellValue());
  }

  void add(const std::string& name, double amount, const CellValue& due) {
    set.addNew();
    set.set(0, CellValue::Text(name));
    set.set(1, CellValue::Number(amount));
    set.set(2, due);
  }

  // The names of the records the criteria keep ("-" for the empty one).
  std::string selected(const std::string& criteria) {
    const FilterParse parsed = ParseFilter(criteria);
    if (!parsed.tree) return "parse: " + parsed.problem;
    FilterBinding bound = BindFilter(*parsed.tree, set);
    if (!bound.filter) return "bind: " + bound.problem;
    set.setFilter(*bound.filter);
    std::string out;
    for (const std::size_t r : set.selected()) {
      const std::string name = FieldText(set.value(r, 0));
      out += (out.empty() ? "" : ",") + (name.empty() ? std::string("-") : name);
    }
    EXPECT_EQ(set.recordCount(), set.selected().size());
    return out;
  }

  RecordSet set;
};

// Criteria and the names they must keep, in record order and joined by commas.
struct SelectCase {
  const char* criteria;
  const char* selected;
};

// The fourth record has empty fields and meets none of these conditions, not even LIKE '%' or <>.
// LIKE on a number field works on its text, so '10%' finds 10 and 100. A date without a time means
// midnight: Tower's 8:00 on 12/29 is later than 12/28, but not before 8:00 AM of its own day. The
// brackets put Tower under Amount < 50 as well, where its 100 fails.
TEST_F(FilterTest, KeepsExactlyTheRecordsMeetingTheCriteria) {
  const SelectCase cases[] = {
      {"Name like 'Bas%'", "Basket,bastion"},
      {"Name like 'BAS*'", "Basket,bastion"},
      {"name LIKE '%AS%'", "Basket,bastion"},
      {"Name like 'tower'", "Tower"},
      {"Name like '%'", "Basket,bastion,Tower"},
      {"Name = 'TOWER'", "Tower"},
      {"Name <> 'Tower'", "Basket,bastion"},  // the empty name fails every comparison
      {"Name < 'c'", "Basket,bastion"},
      {"Name >= 'bastion'", "bastion,Tower"},
      {"Amount > 9", "bastion,Tower"},  // as numbers: 100 > 9
      {"Amount >= '10'", "bastion,Tower"},
      {"Amount <= 9.5", "Basket"},
      {"Amount = 10 OR Amount = 100", "bastion,Tower"},
      {"Amount <> 10", "Basket,Tower"},
      {"Amount like '10%'", "bastion,Tower"},
      {"Due > #12/28/2009#", "Tower"},
      {"Due >= '12/28/2009'", "bastion,Tower"},
      {"Due = #12/27/2009#", "Basket"},
      {"Due < #12/29/2009 8:00 AM#", "Basket,bastion"},
      {"Name like 'Bas%' AND Amount > 9", "bastion"},
      {"Name like 'T%' OR Name like 'Bas%' AND Amount > 9", "bastion,Tower"},
      {"(Name like 'T%' OR Name like 'Bas%') AND Amount < 50", "Basket,bastion"},
      {"Amount > 1000", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(selected(c.criteria), c.selected) << c.criteria;
}

// For a text field the value in the criteria is turned into text too: 5.0 becomes "5" and the date
// becomes "12/28/2009", the same forms in which the cells were stored.
TEST_F(FilterTest, TextFieldsCompareNumbersAndDatesAsTheirText) {
  set.addNew();
  set.set(0, CellValue::Number(5));
  set.addNew();
  set.set(0, CellValue::Date({2009, 12, 28, 0, 0, 0}));
  EXPECT_EQ(selected("Name = 5.0"), "5");
  EXPECT_EQ(selected("Name = #12/28/2009#"), "12/28/2009");
}

// The two letters differ in their UTF-8 bytes, so folding only A to Z would miss this match.
TEST_F(FilterTest, LetterCaseOfWindows1252LettersIsIgnored) {
  set.addNew();
  set.set(0, CellValue::Text("\xC3\x89lan"));  // Élan
  EXPECT_EQ(selected("Name like '\xC3\xA9l%'"), "\xC3\x89lan");
}

struct BindCase {
  const char* criteria;
  const char* problem;
};

// Values are checked against the field type before any record is looked at, so a bad second half
// is refused even when the first half of an OR is fine. The number 40000 is refused for a date
// field here, although a cell holding a number can be stored in one.
TEST_F(FilterTest, ValuesThatDoNotSuitTheirFieldAreRefused) {
  const BindCase cases[] = {
      {"Nobody = 1", "'Nobody' is no field: name a column between # signs such as #B#"},
      {"Amount = 'ten'",
       "Amount holds whole numbers (its first row holds a number), so 'ten' cannot be compared with it"},
      {"Amount > #12/28/2009#",
       "Amount holds whole numbers (its first row holds a number), so the date #12/28/2009# cannot be "
       "compared with it"},
      {"Due > 'soon'", "Due holds dates (its first row holds a date), so 'soon' cannot be compared with it"},
      {"Due > 40000",
       "Due holds dates (its first row holds a date), so the number 40000 cannot be compared with it"},
      {"Name = 'x' OR Amount = 'x'",
       "Amount holds whole numbers (its first row holds a number), so 'x' cannot be compared with it"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(selected(c.criteria), std::string("bind: ") + c.problem) << c.criteria;
}

TEST(RecordSetFilterTest, WithoutAFilterEveryRecordIsSelected) {
  RecordSet set;
  set.appendField("A", FieldType::VarChar);
  // The records have no values at all and are still selected; emptiness matters only once a
  // condition is applied.
  for (int i = 0; i < 3; ++i) set.addNew();
  EXPECT_EQ(set.recordCount(), 3u);
  EXPECT_EQ(set.selected(), (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace vlrs
