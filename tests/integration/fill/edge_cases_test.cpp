// The rules of the fill, each on a source written as a real .xlsx file and opened read-only.
#include <gtest/gtest.h>

#include "integration/fill/fill_files_fixture.h"

namespace vlrs::testing {
namespace {

// Runs the fill over small source and destination tables, one pair for each rule, and compares the
// fill column afterwards. The destination rows go straight into orders_, while the source rows
// pass through an .xlsx file that fill() browses before it chooses the columns and presses Ok. A
// separate test looks at what surrounds a fill: the source file's bytes, the workbooks left open,
// and the filled texts after a save and a reread.
struct EdgeCase {
  const char* name;
  Rows source;                        // client IDs in A, numbers in B
  Rows destination;                   // client IDs in A, the fill column C as it was before
  std::map<int, CellValue> expected;  // the fill column afterwards (an empty value: still empty)
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.name;
}

// GoogleTest builds a new fixture for each case, with its own folder, host and sheet, so rows of
// one case cannot reach another.
class FillEdgeCases : public FillFilesTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FillEdgeCases, FillTheColumnAsTheRulesSay) {
  const EdgeCase& c = GetParam();
  PutRows(*orders_, c.destination);
  fill(writeSource("Phones.xlsx", c.source));

  EXPECT_TRUE(ui_->boxes().empty()) << ui_->lastBox().text;
  // Rows missing from expected are not compared, so a case that wants a cell to stay empty must
  // list its row with {}.
  for (const auto& [row, value] : c.expected) {
    EXPECT_EQ(filled(row), value) << "row " << row;
  }
}

// Puts both sides of the limit in one source. C2 on row 503 is still read, so destination row 2
// gets 222; C3 on row 1006 lies beyond the end of the reading, so destination row 3 stays empty.
// The ID "half" is looked up too, and without a number it fills nothing.
Rows BlankRunSource() {
  Rows rows{{1, {{"A", T("C1")}, {"B", T("111")}}}};
  rows[503] = {{"A", T("C2")}, {"B", T("222")}};   // after rows 2-502: 501 incomplete rows
  rows[300] = {{"A", T("half")}};                  // a client ID without a number counts as blank
  rows[1006] = {{"A", T("C3")}, {"B", T("333")}};  // after rows 504-1005: 502 incomplete rows
  return rows;
}

// Some cases in numbers: with C1 on source rows 1 and 2, both destination rows take 111, from the
// upper one. An ID found without a number leaves "before" standing instead of clearing it. The
// number 1001 matches the text "1001", and 919812345678 arrives as the text of all its digits,
// with no exponent. In the destination, rows 2-502 are crossed, but rows 504-1005 end the fill, so
// row 1006 stays empty although its ID is in the source. "Smith" and "a" would match only if IDs
// were split at commas.
INSTANTIATE_TEST_SUITE_P(
    Files, FillEdgeCases,
    ::testing::Values(
        EdgeCase{"NoMobileOnTheSourceRow",
                 {{1, {{"A", T("C1")}}}, {2, {{"A", T("C2")}, {"B", T("9192")}}}},
                 {{1, {{"A", T("C1")}, {"C", T("before")}}}, {2, {{"A", T("C2")}}}},
                 {{1, T("before")}, {2, T("9192")}}},
        EdgeCase{"DuplicateIdsTakeTheUpperRow",
                 {{1, {{"A", T("C1")}, {"B", T("111")}}}, {2, {{"A", T("C1")}, {"B", T("222")}}}},
                 {{1, {{"A", T("C1")}}}, {2, {{"A", T("C1")}}}},
                 {{1, T("111")}, {2, T("111")}}},
        EdgeCase{
            "LetterCaseAndTrailingBlanksDoNotMatch",
            {{1, {{"A", T("C1")}, {"B", T("111")}}}, {2, {{"A", T("D1 ")}, {"B", T("222")}}}},
            {{1, {{"A", T("c1")}}}, {2, {{"A", T("D1")}}}, {3, {{"A", T("C1 ")}}}, {4, {{"A", T("C1")}}}},
            {{1, {}}, {2, {}}, {3, {}}, {4, T("111")}}},
        EdgeCase{"NumbersAndTextsCompareAsText",
                 {{1, {{"A", N(1001)}, {"B", T("9193")}}}, {2, {{"A", T("1002")}, {"B", N(919812345678)}}}},
                 {{1, {{"A", T("1001")}}}, {2, {{"A", N(1002)}}}},
                 {{1, T("9193")}, {2, T("919812345678")}}},
        EdgeCase{"RowOneTakesPart",
                 {{1, {{"A", T("Client")}, {"B", T("Mobile")}}}, {2, {{"A", T("C1")}, {"B", T("111")}}}},
                 {{1, {{"A", T("Client")}, {"C", T("Phone")}}}, {2, {{"A", T("C1")}}}},
                 {{1, T("Mobile")}, {2, T("111")}}},
        EdgeCase{
            "SourceBlankRunsOf501AreCrossedAnd502EndTheReading",
            BlankRunSource(),
            {{1, {{"A", T("C1")}}}, {2, {{"A", T("C2")}}}, {3, {{"A", T("C3")}}}, {4, {{"A", T("half")}}}},
            {{1, T("111")}, {2, T("222")}, {3, {}}, {4, {}}}},
        EdgeCase{"DestinationBlankRunsOf501AreCrossedAnd502EndTheFill",
                 {{1, {{"A", T("C1")}, {"B", T("111")}}}},
                 {{1, {{"A", T("C1")}}}, {503, {{"A", T("C1")}}}, {1006, {{"A", T("C1")}}}},
                 {{1, T("111")}, {503, T("111")}, {1006, {}}}},
        EdgeCase{"AnIdNotFoundKeepsItsCell",
                 {{1, {{"A", T("C1")}, {"B", T("111")}}}},
                 {{1, {{"A", T("C9")}, {"C", N(5)}}}, {2, {{"A", T("C8")}, {"C", T("kept")}}}},
                 {{1, N(5)}, {2, T("kept")}}},
        EdgeCase{"IdsWithCommasMatchLikeAnyOther",
                 {{1, {{"A", T("Smith, J")}, {"B", T("9195")}}}, {2, {{"A", T("a,b,c")}, {"B", T("9196")}}}},
                 {{1, {{"A", T("Smith, J")}}},
                  {2, {{"A", T("a,b,c")}}},
                  {3, {{"A", T("Smith")}}},
                  {4, {{"A", T("a")}}}},
                 {{1, T("9195")}, {2, T("9196")}, {3, {}}, {4, {}}}},
        EdgeCase{"NumbersArriveAsTheyStand",
                 {{1, {{"A", T("C1")}, {"B", T("0098123")}}},
                  {2, {{"A", T("C2")}, {"B", T("+91 98")}}},
                  {3, {{"A", T("C3")}, {"B", T("=SUM(1)")}}},
                  {4, {{"A", T("C4")}, {"B", T("1E5")}}}},
                 {{1, {{"A", T("C1")}}}, {2, {{"A", T("C2")}}}, {3, {{"A", T("C3")}}}, {4, {{"A", T("C4")}}}},
                 {{1, T("0098123")}, {2, T("+91 98")}, {3, T("=SUM(1)")}, {4, T("1E5")}}}));

TEST_F(FillFilesTest, TheSourceFileStaysAsItWasAndTheFilledTextsSurviveASave) {
  const std::string source = writeSource("Phones.xlsx", {{1, {{"A", T("C1")}, {"B", T("00919")}}}});
  // Taken before the fill, so that any write to the source, even one that keeps its cells, shows
  // as a difference.
  const std::string before = FileBytes(source);
  PutRows(*orders_, {{1, {{"A", T("C1")}}}});
  fill(source);
  ASSERT_TRUE(ui_->boxes().empty());
  EXPECT_EQ(FileBytes(source), before);
  ASSERT_EQ(factory_->started.size(), 1u);
  // The source application is still there but holds no workbook: the fill closed what Browse had
  // opened.
  EXPECT_EQ(factory_->started[0]->workbookCount(), 0);
  // Only the destination book, so the source was not opened in the host.
  EXPECT_EQ(host_->workbookCount(), 1);

  const std::string saved = (folder_.path() / "Filled.xlsx").string();
  host_->saveAs(*destinationBook_, saved);
  MemoryWorkbook& reread = host_->open(saved, true);  // the same workbook, already open under that path
  EXPECT_EQ(&reread, destinationBook_);
  // The host hands back the book it already holds, which proves nothing about the file. A second
  // application has nothing open and must read it from disk.
  MemoryApplication other(std::make_unique<DiskWorkbookFiles>());
  // Row 1, column C. Had the text turned into a number on the way, its leading zeros would be lost
  // and 919 would come back.
  EXPECT_EQ(other.open(saved, true).sheet(1).value({1, 3}), T("00919"));
}

}  // namespace
}  // namespace vlrs::testing
