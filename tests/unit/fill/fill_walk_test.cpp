// The two walks of the fill over sheets in memory: where they end, what they take and what they write.
#include <gtest/gtest.h>

#include <vector>

#include "base/runtime_error.h"
#include "fill/fill_walk.h"
#include "unit/fill/fill_fixture.h"

namespace vlrs::testing {
namespace {

// Columns count from 1, as in the cell positions the sheets take.
constexpr int kA = 1;
constexpr int kB = 2;
constexpr int kC = 3;

// Both sheets belong to book_, which must be declared first: members are initialized in
// declaration order, and the two references are taken from it.
class FillWalk : public ::testing::Test {
 protected:
  MemoryWorkbook book_{"Book.xlsx", 2};
  MemorySheet& source_ = book_.sheet(1);
  MemorySheet& destination_ = book_.sheet(2);
};

// Pins the limit from both sides. Rows 2 to 502 are 501 incomplete rows, so row 503 is still read;
// rows 504 to 1005 are 502, so row 1006 is not.
TEST_F(FillWalk, ReadingCrossesFiveHundredOneBlankRowsAndStopsAtFiveHundredTwo) {
  PutRow(source_, 1, {{"A", T("first")}, {"B", T("1")}});
  // Rows 2..502 incomplete (501 rows): crossed; some hold one of the two cells only.
  PutRow(source_, 100, {{"A", T("no number")}});
  PutRow(source_, 200, {{"B", T("no id")}});
  PutRow(source_, 503, {{"A", T("second")}, {"B", T("2")}});
  // Rows 504..1005 incomplete (502 rows): reading ends before row 1006.
  PutRow(source_, 1006, {{"A", T("third")}, {"B", T("3")}});

  std::vector<std::int32_t> reached;
  WalkHooks hooks;
  // Records each row the walk reports. First 1, last 1005 and a count of 1005 together show a walk
  // that starts at the top and ends before row 1006.
  hooks.rowReached = [&](std::int32_t row) { reached.push_back(row); };
  const MobileLookup lookup = ReadMobileLookup(source_, kA, kB, hooks);

  EXPECT_EQ(lookup.size(), 2u);
  EXPECT_EQ(lookup.find("second"), "2");
  EXPECT_EQ(lookup.find("third"), std::nullopt);
  EXPECT_EQ(lookup.find("no number"), std::nullopt);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.front(), 1);
  EXPECT_EQ(reached.back(), 1005);
  EXPECT_EQ(reached.size(), 1005u);
}

TEST_F(FillWalk, FillingEndsAfterFiveHundredTwoEmptyClientIds) {
  MobilePairs pairs;
  pairs.add("C1", "911");
  const MobileLookup lookup(std::move(pairs));
  PutRow(destination_, 1, {{"A", T("C1")}});
  PutRow(destination_, 503, {{"A", T("C1")}});   // after 501 empty cells: filled
  PutRow(destination_, 1006, {{"A", T("C1")}});  // after 502: never reached
  // The result counts the cells written, here rows 1 and 503. Empty hooks are allowed, so a walk
  // can run without a progress display.
  EXPECT_EQ(FillMobileColumn(destination_, kA, kC, lookup, {}), 2u);
  EXPECT_EQ(destination_.value({503, kC}), T("911"));
  EXPECT_TRUE(destination_.value({1006, kC}).isEmpty());
}

TEST_F(FillWalk, BothWalksStopAtTheLastRowOfTheSheet) {
  // The xls flag gives the sheet 65536 rows, which puts its end within reach of a walk.
  MemoryWorkbook old("Old.xls", 1, /*fromXls=*/true);
  MemorySheet& sheet = old.sheet(1);
  ASSERT_EQ(sheet.rowCount(), 65536);
  // The last 537 rows are filled without a gap, so the blank-row limit cannot be what ends the
  // walk.
  for (int row = 65000; row <= 65536; ++row) PutRow(sheet, row, {{"A", T("C1")}, {"B", T("5")}});
  PutRow(sheet, 1, {{"A", T("C1")}, {"B", T("5")}});
  // A filled row at every 400th step keeps the gaps below 502. The rows are 2, 402 and so on up to
  // 64802, which makes 163.
  for (int row = 2; row < 65000; row += 400) PutRow(sheet, row, {{"A", T("C1")}, {"B", T("5")}});
  std::int32_t last = 0;
  WalkHooks hooks;
  hooks.rowReached = [&](std::int32_t row) { last = row; };
  const MobileLookup lookup = ReadMobileLookup(sheet, kA, kB, hooks);
  EXPECT_EQ(last, 65536);
  // All rows carry the same ID, so the lookup keeps one entry.
  EXPECT_EQ(lookup.size(), 1u);
  // The block at the end gives 537, row 1 gives 1 and the stepping stones 163: 701 cells written.
  EXPECT_EQ(FillMobileColumn(sheet, kA, kC, lookup, hooks), 65536u - 65000u + 1u + 1u + 163u);
  EXPECT_EQ(last, 65536);
}

TEST_F(FillWalk, ValuesCompareAsTheirTextsAndNumbersArriveAsLiteralText) {
  // The numeric ID 1001 has to match the text "1001" in the destination, and the long number has
  // to arrive as plain digits rather than in exponent form.
  PutRow(source_, 1, {{"A", N(1001)}, {"B", N(919812345678)}});
  PutRow(source_, 2, {{"A", T("C,2")}, {"B", T("0098123")}});
  PutRow(source_, 3, {{"A", T("C3")}, {"B", T("+919")}});
  PutRow(source_, 4, {{"A", T("C4")}, {"B", T("=1+1")}});
  // A repeated ID does not replace the earlier number, so C3 keeps "+919".
  PutRow(source_, 5, {{"A", T("C3")}, {"B", T("later duplicate")}});
  const MobileLookup lookup = ReadMobileLookup(source_, kA, kB, {});

  PutRow(destination_, 1, {{"A", T("1001")}});
  PutRow(destination_, 2, {{"A", T("C,2")}});
  PutRow(destination_, 3, {{"A", T("C3")}});
  PutRow(destination_, 4, {{"A", T("C4")}});
  // IDs are compared with case, so "c3" finds nothing and its cell stays as it was.
  PutRow(destination_, 5, {{"A", T("c3")}, {"C", T("kept")}});
  FillMobileColumn(destination_, kA, kC, lookup, {});

  EXPECT_EQ(destination_.value({1, kC}), T("919812345678"));
  EXPECT_EQ(destination_.value({2, kC}), T("0098123"));
  EXPECT_EQ(destination_.value({3, kC}), T("+919"));
  // Text that looks like a formula is stored as text and is not evaluated to 2.
  EXPECT_EQ(destination_.value({4, kC}), T("=1+1"));
  EXPECT_EQ(destination_.formula({4, kC}), "");
  EXPECT_EQ(destination_.value({5, kC}), T("kept"));
}

// Adds the pairs in list order, which matters because the first number of a repeated ID wins.
MobileLookup LookupOf(std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
  MobilePairs pairs;
  for (const auto& [id, mobile] : list) pairs.add(id, mobile);
  return MobileLookup(std::move(pairs));
}

// A client ID or number that is a formula never calculated stops the fill, naming the cell; in the
// destination before any cell is written.
TEST_F(FillWalk, AnUncalculatedFormulaStopsTheFillBeforeAnythingIsWritten) {
  // FAIL() returns from this lambda alone, so the rest of the test still runs if one refusal is
  // missing.
  const auto expectRefusal = [](const std::function<void()>& walk, const char* cell) {
    try {
      walk();
      FAIL() << "no refusal for " << cell;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.description(), std::string("Cell ") + cell +
                                     " holds a formula that was never calculated. Open and save the workbook "
                                     "in a spreadsheet program, then try again.");
    }
  };
  PutRow(source_, 1, {{"A", T("id1")}, {"B", T("111")}});
  source_.setFormula({2, kB}, "=B1+1");
  // Row 2 has no client ID, yet the formula in B2 is refused rather than passed over as an
  // incomplete row.
  expectRefusal([&] { ReadMobileLookup(source_, kA, kB, {}); }, "B2");

  // Column A serves as both ID and number here, which avoids the formula in B2 and yields a usable
  // lookup for the second half.
  MobileLookup lookup = ReadMobileLookup(source_, kA, kA, {});
  PutRow(destination_, 1, {{"A", T("id1")}});
  destination_.setFormula({3, kA}, "=A1");
  expectRefusal([&] { FillMobileColumn(destination_, kA, kC, lookup, {}); }, "A3");
  // Row 1 matches and would have been filled. Two cells, A1 and A3, mean that the IDs are checked
  // down to row 3 before the first write.
  EXPECT_EQ(destination_.cellCount(), 2u) << "nothing written";
}

TEST(MobileLookupIndex, KeepsTheFirstNumberOfAnIdAndComparesExactly) {
  const MobileLookup lookup = LookupOf(
      {{"C1", "first"}, {"a,b", "comma"}, {"C1", "second"}, {"C2 ", "blank"}, {"a,b", "x"}, {"e", ""}});
  EXPECT_EQ(lookup.find("C1"), "first");
  EXPECT_EQ(lookup.find("a,b"), "comma");
  // The trailing blank is part of the ID, so "C2 " is found and "C2" is not.
  EXPECT_EQ(lookup.find("C2 "), "blank");
  EXPECT_EQ(lookup.find("e"), "");
  EXPECT_EQ(lookup.find("a"), std::nullopt);
  EXPECT_EQ(lookup.find("c1"), std::nullopt);
  EXPECT_EQ(lookup.find("C2"), std::nullopt);
  EXPECT_EQ(lookup.find(""), std::nullopt);
  // Six pairs with two repeats leave four IDs.
  EXPECT_EQ(lookup.size(), 4u);
  EXPECT_EQ(MobileLookup().find("C1"), std::nullopt);
  EXPECT_TRUE(MobileLookup().empty());
}

TEST(MobileLookupIndex, FindsEveryOneOfManyIdsAndNoOther) {
  MobilePairs pairs;
  // The remainder makes IDs repeat: ID0 comes with 0, 20000 and 40000. The first number of each ID
  // equals its own index, which the loop below relies on.
  for (int i = 0; i < 50000; ++i) pairs.add("ID" + std::to_string(i % 20000), std::to_string(i));
  const MobileLookup lookup(std::move(pairs));
  ASSERT_EQ(lookup.size(), 20000u);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(lookup.find("ID" + std::to_string(i)), std::to_string(i)) << i;  // the first of its rows
  }
  // One past the highest ID, so a near miss must not be taken for a hit.
  EXPECT_EQ(lookup.find("ID20000"), std::nullopt);
  EXPECT_EQ(lookup.find("id1"), std::nullopt);
}

}  // namespace
}  // namespace vlrs::testing
