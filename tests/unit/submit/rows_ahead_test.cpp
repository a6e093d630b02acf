/*
 * Checks that composing rows ahead on worker threads gives the same result as composing them one
 * at a time. ReadAheadTest does this with whole sends over nearly 6000 rows, first with the sheet
 * closed to other threads and then open to them, and compares requests and boxes. ComposedRowsTest
 * does it below the form: Taken turns each row, or the failure met on it, into one string, and the
 * strings of both walks must match in order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/memory_host.h"
#include "submit/composed_rows.h"
#include "submit/row_compose.h"
#include "submit/row_selection.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

// A send over thousands of rows, so that a sheet that allows reads from other threads has its rows
// composed ahead, in chunks, while the walk goes.
constexpr int kLastRow = 6000;

// What a late row holds that ends the walk or changes what is sent.
struct AheadCase {
  const char* name;
  void (*late)(MemorySheet& sheet);
  const char* lastBox;  // a part of the box the send ends with
  bool dropRepeats = false;
};

void PrintTo(const AheadCase& c, std::ostream* os) {
  *os << c.name;
}

CellAddress At(std::string_view address) {
  return *ParseCellAddress(address);
}

class ReadAheadTest : public SubmitTest, public ::testing::WithParamInterface<AheadCase> {
 protected:
  ReadAheadTest() {
    for (int r = 2; r <= kLastRow; ++r) {
      const std::string row = std::to_string(r);
      // Numbers as numbers and as texts, repeats, empty and unusable cells.
      if (r % 97 == 0) {
        text("A" + row, "not a number");
      } else if (r % 89 != 0) {
        // Rows 1000, 2000 and so on up to 6000 repeat the number of row 2, 9800000002; the others
        // get 9800000000 plus the row.
        const long long n = 9800000000LL + (r % 1000 == 0 ? 2 : r);
        if (r % 3 == 0) {
          text("A" + row, std::to_string(n).insert(3, "-"));
        } else {
          number("A" + row, static_cast<double>(n));
        }
      }
      // Every 50th name holds a non-ASCII letter, a separator byte and text that looks like a
      // placeholder.
      text("B" + row, r % 50 == 0 ? "Zoë & Co. \x01 #C#" : "Customer " + row);
      number("C" + row, 1000 + r * 1.25);
      sheet->setNumberFormat(At("C" + row), "#,##0.00");
    }
    form->txtMsg.setText("Dear #B# your due is #C#");
    rows(2, kLastRow);
  }

  struct Outcome {
    std::vector<RecordingHttp::Request> sends;
    std::vector<std::string> boxes;
  };
  Outcome sendOnce() {
    http->requests.clear();
    ui->clearBoxes();
    send();
    expectCleanEnd();
    return {http->sends(), boxTexts()};
  }
};

TEST_P(ReadAheadTest, RowsReadAheadSendWhatRowsReadOneByOneSend) {
  GetParam().late(*sheet);
  form->Check_RemoveDuplicates.setValue(GetParam().dropRepeats);
  // The one-by-one send has to come first: nothing here takes back the permission given below. The
  // two asserts on readsFromOtherThreads() make sure that the sends ran under different
  // conditions.
  const Outcome byRow = sendOnce();
  ASSERT_FALSE(sheet->readsFromOtherThreads());
  app->allowReadsFromOtherThreads();
  ASSERT_TRUE(sheet->readsFromOtherThreads());
  const Outcome ahead = sendOnce();
  ASSERT_EQ(ahead.sends.size(), byRow.sends.size());
  for (std::size_t i = 0; i < ahead.sends.size(); ++i) {
    EXPECT_EQ(ahead.sends[i].page, byRow.sends[i].page);
    // Compared with == so that a mismatch prints one short line, not two bodies of thousands of
    // records.
    EXPECT_TRUE(ahead.sends[i].body == byRow.sends[i].body) << "the bodies differ";
  }
  EXPECT_EQ(ahead.boxes, byRow.boxes);
  ASSERT_FALSE(ahead.boxes.empty());
  EXPECT_NE(ahead.boxes.back().find(GetParam().lastBox), std::string::npos) << ::testing::PrintToString(ahead.boxes.back());
}

// 5871 comes from 5999 rows less 61 multiples of 97 with unusable text and 67 multiples of 89 left
// empty; no row up to 6000 is both. Rows 4500 and 5100 are neither, so they hold usable numbers
// and their placeholder cells matter.
INSTANTIATE_TEST_SUITE_P(
    LateRows, ReadAheadTest,
    ::testing::Values(
        AheadCase{"EveryRowGoes", [](MemorySheet&) {}, "5871 SMS Messages Sent"},
        AheadCase{"RepeatsDropped", [](MemorySheet&) {}, "SMS Messages Sent", true},
        AheadCase{"UncalculatedFormula", [](MemorySheet& s) { s.setFormula(At("C4500"), "=A4500*2"); },
                  "C4500"},
        AheadCase{"UnencodableText",
                  [](MemorySheet& s) { s.setLiteralText(At("B5100"), "\xE6\x97\xA5\xE6\x9C\xAC"); }, "5100"},
        AheadCase{"LastRowsEmpty",
                  [](MemorySheet& s) {
                    for (int r = 5000; r <= kLastRow; ++r) s.setValue({r, 1}, CellValue());
                  },
                  "SMS Messages Sent"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sheet whose reads fail at chosen rows, as a host's reads can.
class FailingSheet : public MemorySheet {
 public:
  FailingSheet(MemoryWorkbook& book, std::int32_t numberFails, std::int32_t textFails)
      : MemorySheet(book, "Failing"), numberFails_(numberFails), textFails_(textFails) {}
  CellValue value(const CellAddress& a) const override {
    if (a.row == numberFails_) throw std::runtime_error("number of row " + std::to_string(a.row));
    return MemorySheet::value(a);
  }
  std::string text(const CellAddress& a) const override {
    if (a.row == textFails_) throw std::runtime_error("text of row " + std::to_string(a.row));
    return MemorySheet::text(a);
  }

 private:
  std::int32_t numberFails_;
  std::int32_t textFails_;
};

// Everything the walk takes from one row, or what reading it threw.
std::string Taken(ComposedRows& rows) {
  std::string out;
  try {
    ComposedRow& row = rows.next();
    out = std::to_string(row.row) + " " + row.number + (row.usable ? " usable" : " unusable");
    // An unusable row is not completed, so it has no message or cell data to compare.
    if (!row.usable) return out;
    rows.complete(row);
    out += " | " + row.message + " | " + row.cellData;
    if (row.unencodable) out += " | unencodable " + std::to_string(*row.unencodable);
    if (row.uncalculatedColumn) out += " | uncalculated " + std::to_string(*row.uncalculatedColumn);
  } catch (const std::exception& e) {
    // Adds to what was already gathered: a failure in next() leaves a text that starts with "
    // threw", one in complete() has the row and number before it, so the step that failed is
    // compared too.
    out += std::string(" threw ") + e.what();
  }
  return out;
}

struct SelectionCase {
  const char* name;
  RowSelection rows;
  int workers;
  std::size_t chunkRows;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << c.name;
}

class ComposedRowsTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(ComposedRowsTest, RowsComposedAheadAreTheRowsComposedInTurnFailuresIncluded) {
  MemoryApplication app;
  MemoryWorkbook& book = app.addWorkbook(std::make_unique<MemoryWorkbook>("Book1.xlsx", 1));
  // value() fails at row 9 and text() at row 12. Besides these, rows 7, 14, 21 and 28 stay without
  // a number, row 17 has an uncalculated formula and row 20 a non-ASCII text.
  FailingSheet sheet(book, 9, 12);
  for (int r = 1; r <= 30; ++r) {
    if (r % 7 != 0) sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
    sheet.setLiteralText({r, 2}, r == 20 ? "\xE2\x82\xAC \xE6\x97\xA5" : "n" + std::to_string(r));
  }
  sheet.setFormula({17, 2}, "=A17");
  const RowComposer composer("Hi #B#!", {{"B", "#B#", ColumnCells("B")}}, ColumnCells("A"));

  const SelectionCase& c = GetParam();
  // No workers: this walk is the reference for the other. The loop below goes on after a throw, so
  // the rows behind a failing one must match as well.
  ComposedRows inTurn(sheet, composer, c.rows, 0);
  ComposedRows ahead(sheet, composer, c.rows, c.workers, c.chunkRows);
  for (std::size_t i = 0; i < c.rows.remaining(); ++i) {
    const std::string expected = Taken(inTurn);
    EXPECT_EQ(Taken(ahead), expected) << "row " << i;
  }
}

TEST_P(ComposedRowsTest, AWalkThatStopsEarlyLeavesNoWorkerBehind) {
  MemoryApplication app;
  MemoryWorkbook& book = app.addWorkbook(std::make_unique<MemoryWorkbook>("Book1.xlsx", 1));
  MemorySheet& sheet = *book.activeSheet();
  for (int r = 1; r <= 30; ++r) sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
  const RowComposer composer("Hi", {}, ColumnCells("A"));
  const SelectionCase& c = GetParam();
  {
    ComposedRows ahead(sheet, composer, c.rows, c.workers, c.chunkRows);
    // The Empty case, a span from 5 to 4, has no row to take.
    if (c.rows.remaining() > 0) ahead.next();
  }
  { ComposedRows untouched(sheet, composer, c.rows, c.workers, c.chunkRows); }
  // Reaching this line is the check: the walks above are destroyed after one row at most, and
  // their destructors have to return.
  SUCCEED();
}

// The list names row 9 twice, so its failure has to come up twice, each time in its own place.
INSTANTIATE_TEST_SUITE_P(
    Selections, ComposedRowsTest,
    ::testing::Values(SelectionCase{"SpanOneWorker", RowSelection::Span(1, 30), 1, 4},
                      SelectionCase{"SpanThreeWorkersRowChunks", RowSelection::Span(1, 30), 3, 1},
                      SelectionCase{"SpanOneChunk", RowSelection::Span(5, 14), 2, 1024},
                      SelectionCase{"ListOutOfOrder",
                                    RowSelection::List({30, 2, 9, 9, 12, 17, 20, 7, 1, 25, 26}), 2, 3},
                      SelectionCase{"Empty", RowSelection::Span(5, 4), 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlrs::testing
