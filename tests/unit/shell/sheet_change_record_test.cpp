/*
 * Checks which edits a MemorySheet notes in its change record once a workbook counts as read. The
 * fixture fills a sheet and then calls forgetChanges, so each test starts from an empty record and
 * sees just its own writes. Cells are listed with bit flags for value and look, while column
 * widths and the hidden state are kept apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/memory_host.h"
#include "host/workbook_files.h"

namespace vlrs {
namespace {

using Change = SheetChangeRecord::CellChange;

std::vector<std::pair<CellAddress, int>> Listed(const MemorySheet& sheet) {
  std::vector<std::pair<CellAddress, int>> out;
  for (const Change& c : sheet.changes().cells()) out.emplace_back(c.at, c.kinds);
  return out;
}

// A workbook as a reader leaves it: cells put, then the record started.
struct ReadWorkbook : ::testing::Test {
  MemoryApplication app;
  MemoryWorkbook& book = app.newWorkbook(1);
  MemorySheet& sheet = book.sheet(1);
  void SetUp() override {
    CellData one, bee;
    one.value = CellValue::Number(1);
    bee.value = CellValue::Text("b");
    sheet.putCell({1, 1}, one);
    sheet.putCell({2, 2}, bee);
    sheet.setColumnWidth(2, 20);
    // Must come last: it turns everything put so far into the starting state. Later writes are
    // measured against that.
    book.forgetChanges();
  }
};

TEST_F(ReadWorkbook, ASheetJustReadRecordsNothing) {
  EXPECT_FALSE(sheet.changes().isNew());
  EXPECT_TRUE(sheet.changes().empty());
}

TEST_F(ReadWorkbook, EveryWriteIsRecordedOnceWithWhatItChanged) {
  constexpr int kValue = SheetChangeRecord::kValue, kLook = SheetChangeRecord::kLook;
  sheet.setValue({9, 1}, CellValue::Number(3));
  sheet.setBold({2, 2}, true);
  sheet.setValueAsTyped({2, 2}, "12%");  // the cell had no format: typing gives it one
  sheet.setValueAsTyped({1, 3}, "x");
  sheet.setNumberFormat({1, 1}, "0.00");
  sheet.setFormula({1, 2}, "=A1*2", CellValue::Number(2));
  sheet.setLiteralText({1, 1}, "");  // emptied
  // Sorted by row, then column, whatever the order of writing. Flags for one cell are joined: A1
  // got a format and was then emptied, which counts as a value change, so it carries both. A
  // formula is recorded as a value.
  const std::vector<std::pair<CellAddress, int>> expected = {{{1, 1}, kValue | kLook},
                                                             {{1, 2}, kValue},
                                                             {{1, 3}, kValue},
                                                             {{2, 2}, kValue | kLook},
                                                             {{9, 1}, kValue}};
  EXPECT_EQ(Listed(sheet), expected);
}

TEST_F(ReadWorkbook, WritesToTheSameCellsAgainAreMerged) {
  for (int pass = 0; pass < 3; ++pass) {
    for (int row = 1; row <= 3000; ++row) {
      if (pass == 1) {
        sheet.setBold({row, 4}, true);
      } else {
        sheet.setValue({row, 4}, CellValue::Number(row + pass));
      }
    }
  }
  const auto cells = sheet.changes().cells();
  // The 9000 writes must leave one entry per cell. Asserted, not just expected, because the loop
  // below indexes up to 2999 and relies on row order.
  ASSERT_EQ(cells.size(), 3000u);
  for (int row = 1; row <= 3000; ++row) {
    EXPECT_EQ(cells[static_cast<std::size_t>(row - 1)].at, (CellAddress{row, 4}));
    EXPECT_EQ(cells[static_cast<std::size_t>(row - 1)].kinds,
              SheetChangeRecord::kValue | SheetChangeRecord::kLook);
  }
}

TEST_F(ReadWorkbook, ColumnsAndHiddenStateAreRecorded) {
  sheet.setColumnWidth(4, 8);
  sheet.setColumnWidth(2, 30);
  sheet.setHidden(false);  // unchanged
  EXPECT_FALSE(sheet.changes().hiddenChanged());
  sheet.setHidden(true);
  EXPECT_TRUE(sheet.changes().hiddenChanged());
  EXPECT_EQ(sheet.changes().columns(), (std::set<int>{2, 4}));
}

// A new sheet lists no cells even after a write, so an empty list means unchanged only when
// isNew() is false. After forgetChanges it counts as an existing sheet.
TEST_F(ReadWorkbook, ASheetAddedLaterIsNewAndRecordsNoCells) {
  MemorySheet& added = book.addSheet("Report");
  added.setValue({1, 1}, CellValue::Text("r"));
  EXPECT_TRUE(added.changes().isNew());
  EXPECT_TRUE(added.changes().cells().empty());
  book.forgetChanges();
  EXPECT_FALSE(added.changes().isNew());
}

}  // namespace
}  // namespace vlrs
