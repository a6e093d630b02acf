/*
 * Checks how ParseRowRanges turns a text such as "2-4,3" into a flat list of row numbers, in the
 * order written and with repeats kept. A table of texts runs through one parameterized test, and
 * separate tests cover the size cap and long lists. Two results are easily confused: an empty list
 * is a valid answer with no rows, while a list holding a single 0 marks an invalid text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "send/row_ranges.h"

namespace vlrs {
namespace {

using Rows = std::vector<std::int32_t>;

// Both ends are included, so Span(2, 19) has 18 entries. high must not be below low - 1, or the
// size would go negative before the cast.
Rows Span(std::int32_t low, std::int32_t high) {
  Rows rows(static_cast<std::size_t>(high - low + 1));
  std::iota(rows.begin(), rows.end(), low);
  return rows;
}

// a is taken by value, so it can be extended and returned without touching the caller's list.
Rows Join(Rows a, const Rows& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct RangeCase {
  std::string text;
  Rows expected;
};

class ParseRowRangesTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ParseRowRangesTest, ExpandsInTextOrder) {
  const RangeCase& c = GetParam();
  EXPECT_EQ(ParseRowRanges(c.text), c.expected) << '"' << c.text << '"';
}

// The marker for invalid text, compared as a whole list: a result that keeps some valid rows
// before the bad part does not equal it.
const Rows kInvalid{0};

// A reversed range such as "9-4" is valid and adds nothing, so "9-4, 7" gives just 7. Fractions
// are rounded before the range is expanded: "1.4-3.6" runs from 1 to 4. One bad piece spoils the
// whole text, as in "5,x".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRowRangesTest,
    ::testing::Values(RangeCase{"2-19, 27-35", Join(Span(2, 19), Span(27, 35))}, RangeCase{"5", {5}},
                      RangeCase{"3-3", {3}}, RangeCase{"9-4", {}}, RangeCase{"9-4, 7", {7}},
                      RangeCase{"2-4,3", {2, 3, 4, 3}}, RangeCase{"", {}}, RangeCase{" 3 ", {3}},
                      RangeCase{" 1 - 3 ,5", {1, 2, 3, 5}},
                      RangeCase{"2.5", {2}},  // halves go to the even neighbour
                      RangeCase{"3.5", {4}}, RangeCase{"1.4-3.6", {1, 2, 3, 4}},
                      RangeCase{"2147483647", {2147483647}},
                      RangeCase{"2147483646-2147483647", {2147483646, 2147483647}},
                      // Invalid texts give the marker.
                      RangeCase{"2,,5", kInvalid}, RangeCase{"7-", kInvalid}, RangeCase{"x", kInvalid},
                      RangeCase{"-5", kInvalid}, RangeCase{"5,x", kInvalid}, RangeCase{"1-2-3", kInvalid},
                      RangeCase{",", kInvalid}, RangeCase{" ", kInvalid},
                      RangeCase{"0", kInvalid},  // a lone 0 reads like the marker
                      RangeCase{"2147483648", kInvalid}, RangeCase{"4294967296", kInvalid},
                      RangeCase{"1-4294967296", kInvalid}, RangeCase{"1e400", kInvalid}));

TEST(ParseRowRanges, EnginesTakeAFirstZeroAsInvalidText) {
  EXPECT_TRUE(IsInvalidRowList(ParseRowRanges("x")));
  EXPECT_TRUE(IsInvalidRowList(ParseRowRanges("0")));
  // An empty text selects no rows and is not an error, so callers have to tell the two apart with
  // IsInvalidRowList.
  EXPECT_FALSE(IsInvalidRowList(ParseRowRanges("")));
  EXPECT_FALSE(IsInvalidRowList(ParseRowRanges("2-3")));
}

// A text may not expand beyond kMaxRowListSize rows: "1-2000000000" would take gigabytes.
TEST(ParseRowRanges, AListThatWouldOverflowIsInvalid) {
  EXPECT_EQ(ParseRowRanges("1-20000000"), kInvalid);
  EXPECT_EQ(ParseRowRanges("1-2000000000"), kInvalid);
  // Both ends count, so 0 to 16,777,216 is 16,777,217 rows.
  EXPECT_EQ(ParseRowRanges("0-16777216"), kInvalid) << "one row more than the cap";
  // Each range fits by itself; 10,000,000 + 6,777,217 is one too many, so the cap has to apply to
  // the running total.
  EXPECT_EQ(ParseRowRanges("1-10000000, 1-6777217"), kInvalid) << "the sum crosses the cap";
  EXPECT_EQ(ParseRowRanges("1-16777216,5"), kInvalid);
}

TEST(ParseRowRanges, AListOfExactlyTheCapIsKept) {
  const Rows rows = ParseRowRanges("1-10000000, 1-6777216");
  ASSERT_EQ(rows.size(), kMaxRowListSize);
  EXPECT_EQ(rows.front(), 1);
  // Index 9,999,999 is the last row of the first range, and the next index starts the second range
  // at 1 again.
  EXPECT_EQ(rows[9'999'999], 10'000'000);
  EXPECT_EQ(rows[10'000'000], 1);
  EXPECT_EQ(rows.back(), 6'777'216);
}

TEST(ParseRowRanges, ManySmallPiecesKeepTheirOrder) {
  std::string text;
  Rows expected;
  // Counting down makes sorted output differ from the expected list, so only text order passes.
  for (int i = 100'000; i >= 1; --i) {
    if (!text.empty()) text += ',';
    text += std::to_string(i);
    expected.push_back(i);
  }
  EXPECT_EQ(ParseRowRanges(text), expected);
}

}  // namespace
}  // namespace vlrs
