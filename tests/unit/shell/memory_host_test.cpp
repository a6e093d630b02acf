/*
 * Exercises the in-memory spreadsheet host through its public calls: an application holds
 * workbooks, a workbook its sheets, a sheet its cells. Cells are written as plain values, typed
 * input, literal text or whole cells, then read back as value, shown text, formula and used range.
 * Opening and saving pass through the WorkbookFiles port, where FakeFiles takes the place of the
 * disk. Refused calls raise a RuntimeError, whose text ErrorOf returns for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/utf8_path.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"

namespace vlrs {
namespace {

// An absolute folder on this platform, so that paths stay as written.
#ifdef _WIN32
constexpr const char* kRoot = "C:\\";
constexpr char kSep = '\\';
#else
constexpr const char* kRoot = "/";
constexpr char kSep = '/';
#endif

// Slashes inside the name become the platform's separator too, so "../data/Clients.xlsx" is a
// native path on Windows as well and can be compared with the path a workbook reports.
std::string InData(const std::string& name) {
  std::string path = kRoot + std::string("data") + kSep + name;
  if (kSep != '/') std::replace(path.begin(), path.end(), '/', kSep);
  return path;
}

// Workbook files kept in a map: path -> what a load gives.
class FakeFiles : public WorkbookFiles {
 public:
  // Makes a one-sheet workbook named after the file, with the name repeated in A1 so that a test
  // can tell which file it got. The extension picks the outcome: ".bad" throws and ".xls" gives
  // the old sheet size. The count goes up before the throw, so failed loads are counted as well.
  std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& path, bool readOnly) override {
    ++loads;
    if (path.extension() == ".bad")
      throw RuntimeError(kErrApplication, "\"" + Utf8OfPath(path.filename()) + "\" is damaged.");
    auto w = std::make_unique<MemoryWorkbook>(Utf8OfPath(path.filename()), 1, path.extension() == ".xls");
    w->sheet(1).setValue({1, 1}, CellValue::Text("from " + Utf8OfPath(path.filename())));
    w->setReadOnly(readOnly);
    return w;
  }
  // Nothing is written; the call is only noted, with the name the workbook has at that moment and
  // the target path.
  void save(const MemoryWorkbook& workbook, const std::filesystem::path& path) override {
    saved.push_back({workbook.name(), Utf8OfPath(path)});
  }
  int loads = 0;
  std::vector<std::pair<std::string, std::string>> saved;
};

// Runs f and returns the description of the RuntimeError it throws. Without an error the result is
// "(no error)", which holds none of the phrases the tests search for, so a call that wrongly
// succeeds fails its check. Other exception types pass through.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.description();
  }
  return "(no error)";
}

TEST(MemoryApplicationTest, NoWorkbookGivesNoneAndNoError) {
  MemoryApplication app;
  EXPECT_EQ(app.activeWorkbook(), nullptr);
  EXPECT_EQ(app.activeSheet(), nullptr);
  EXPECT_EQ(app.workbookCount(), 0);
  EXPECT_NO_THROW(app.closeAll());
}

TEST(MemoryApplicationTest, ActiveSheetFollowsTheWorkbookAndSheetActivatedLast) {
  MemoryApplication app;
  MemoryWorkbook& one = app.newWorkbook();
  MemoryWorkbook& two = app.newWorkbook();
  EXPECT_EQ(one.name(), "Book1");
  EXPECT_EQ(two.name(), "Book2");
  EXPECT_EQ(app.activeWorkbook(), &two);
  two.activate(two.sheet(3));
  EXPECT_EQ(app.activeSheet(), &two.sheet(3));
  app.activateWorkbook(one);
  // Activating a sheet of the second workbook has not moved the first one, which comes back with
  // its own active sheet.
  EXPECT_EQ(app.activeSheet(), &one.sheet(1));
}

TEST(MemorySheetTest, AMillionRowSheetCostsOnlyItsFilledCells) {
  MemoryWorkbook book("Big.xlsx");
  MemorySheet& s = book.sheet(1);
  EXPECT_EQ(s.rowCount(), 1048576);
  // The far corner is written first. A store that set aside room for the full 1048576 by 256 block
  // would need 268,435,456 cells for this one number.
  s.setValue({1048576, 256}, CellValue::Number(1));
  s.setValue({1, 1}, CellValue::Text("first"));
  EXPECT_EQ(s.cellCount(), 2u);
  EXPECT_EQ(s.value({1048576, 256}), CellValue::Number(1));
  EXPECT_TRUE(s.value({500000, 3}).isEmpty());
  EXPECT_EQ(s.text({500000, 3}), "");
  EXPECT_EQ(s.usedRange(), (UsedRange{{1, 1}, {1048576, 256}}));
  // Reading past the last row is an error, unlike reading an unused cell inside the sheet, which
  // gives an empty value.
  EXPECT_NE(ErrorOf([&] { s.value({1048577, 1}); }).find("outside the worksheet"), std::string::npos);
}

TEST(MemorySheetTest, AWorkbookFromXlsHasTheOldRowCount) {
  MemoryWorkbook book("Old.xls", 1, /*fromXls=*/true);
  MemorySheet& s = book.sheet(1);
  EXPECT_EQ(s.rowCount(), 65536);
  // Row 65536 and column 256 are the last ones allowed here. The next two lines step over each
  // limit by one.
  EXPECT_NO_THROW(s.setValue({65536, 256}, CellValue::Number(1)));
  EXPECT_THROW(s.setValue({65537, 1}, CellValue::Number(1)), RuntimeError);
  EXPECT_THROW(s.setValue({1, 257}, CellValue::Number(1)), RuntimeError);
}

TEST(MemorySheetTest, ClearingACellDropsIt) {
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  s.setValue({3, 2}, CellValue::Number(5));
  // Assigning an empty value leaves this cell with nothing to keep, so it is removed and no longer
  // counts towards the used range.
  s.setValue({3, 2}, CellValue());
  EXPECT_EQ(s.cellCount(), 0u);
  EXPECT_EQ(s.usedRange(), std::nullopt);
  // A bold empty cell stays: its format is content of its own.
  s.setBold({4, 4}, true);
  EXPECT_EQ(s.cellCount(), 1u);
  EXPECT_TRUE(s.bold({4, 4}));
  EXPECT_FALSE(s.bold({4, 5}));
}

// The used range follows cells as they are written and dropped, whatever way they go; every step
// is checked against a walk over the stored cells.
struct UsedRangeStep {
  std::function<void(MemorySheet&)> write;
  // No value means that the sheet has no stored cell left after the step.
  std::optional<UsedRange> expected;
};

struct UsedRangeCase {
  const char* name;
  std::vector<UsedRangeStep> steps;
};

// Works out the used range the slow way, by visiting the stored cells, as a reference for what the
// sheet reports. An empty sheet gives no value.
std::optional<UsedRange> UsedRangeOfCells(const MemorySheet& s) {
  std::optional<UsedRange> used;
  s.forEachCell([&](const CellAddress& a, const CellView&) {
    // The first cell sets both corners, so the minimum and maximum start from a real address and
    // not from a made-up one.
    if (!used) used = UsedRange{a, a};
    used->first = {std::min(used->first.row, a.row), std::min(used->first.column, a.column)};
    used->last = {std::max(used->last.row, a.row), std::max(used->last.column, a.column)};
  });
  return used;
}

TEST(MemorySheetTest, UsedRangeFollowsCellsWrittenAndDropped) {
  const auto put = [](CellAddress a, double v) {
    // The address and number are captured by value because the returned function runs long after
    // put has ended.
    return [a, v](MemorySheet& s) { s.setValue(a, CellValue::Number(v)); };
  };
  const auto clear = [](CellAddress a) { return [a](MemorySheet& s) { s.setValue(a, CellValue()); }; };
  const auto range = [](CellAddress first, CellAddress last) { return UsedRange{first, last}; };
  // In "CellsClearedAtEachEdge" the box is (2,1) to (10,8) while (2,2), (10,8) and (5,1) are
  // filled. Clearing (10,8) leaves (2,2) and (5,1), so it has to shrink to (2,1) to (5,2).
  // Clearing the inner cell (6,5) before that changes nothing, as it touches no edge.
  const std::vector<UsedRangeCase> cases = {
      {"EmptySheet", {{[](MemorySheet&) {}, std::nullopt}}},
      {"OneCell", {{put({5, 3}, 1), range({5, 3}, {5, 3})}, {clear({5, 3}), std::nullopt}}},
      {"ClearingAnEmptyCellChangesNothing",
       {{put({2, 2}, 1), range({2, 2}, {2, 2})}, {clear({9, 9}), range({2, 2}, {2, 2})}}},
      {"CellsClearedAtEachEdge",
       {{put({2, 2}, 1), range({2, 2}, {2, 2})},
        {put({10, 8}, 1), range({2, 2}, {10, 8})},
        {put({5, 1}, 1), range({2, 1}, {10, 8})},
        {put({6, 5}, 1), range({2, 1}, {10, 8})},
        {clear({6, 5}), range({2, 1}, {10, 8})},
        {clear({10, 8}), range({2, 1}, {5, 2})},
        {clear({5, 1}), range({2, 2}, {2, 2})},
        {clear({2, 2}), std::nullopt}}},
      {"AnEdgeCellClearedWhileAnotherHoldsTheEdge",
       {{put({1, 1}, 1), range({1, 1}, {1, 1})},
        {put({1, 4}, 1), range({1, 1}, {1, 4})},
        {put({3, 4}, 1), range({1, 1}, {3, 4})},
        {clear({1, 4}), range({1, 1}, {3, 4})}}},
      {"ALookAloneKeepsACell",
       {{[](MemorySheet& s) {
           s.setBold({4, 4}, true);
         },
         range({4, 4}, {4, 4})},
        {[](MemorySheet& s) {
           s.setNumberFormat({7, 2}, "0.00");
         },
         range({4, 2}, {7, 4})},
        {clear({4, 4}), range({4, 2}, {7, 4})},
        {[](MemorySheet& s) {
           // The value of this cell was cleared one step earlier and the range stayed, as bold
           // still held the cell. Taking bold away removes the last thing it had, and the range
           // shrinks.
           s.setBold({4, 4}, false);
         },
         range({7, 2}, {7, 2})},
        {[](MemorySheet& s) {
           // "General" is the format of an untouched cell, so setting it is the same as having no
           // format, and the cell goes.
           s.setNumberFormat({7, 2}, "General");
         },
         std::nullopt}}},
      {"FormulasTypingAndReadersCount",
       {{[](MemorySheet& s) {
           s.setFormula({3, 3}, "=1+1");
         },
         range({3, 3}, {3, 3})},
        {[](MemorySheet& s) {
           s.setValueAsTyped({8, 1}, "12");
         },
         range({3, 1}, {8, 3})},
        {[](MemorySheet& s) {
           // Typing an empty text empties the cell just as assigning an empty value does.
           s.setValueAsTyped({8, 1}, "");
         },
         range({3, 3}, {3, 3})},
        {[](MemorySheet& s) {
           CellData boldOnly;
           boldOnly.bold = true;
           s.putCell({1, 9}, boldOnly);
         },
         range({1, 3}, {3, 9})},
        {[](MemorySheet& s) {
           // A default CellData has no value, formula or look, so putting it removes the bold cell
           // written in the step before.
           s.putCell({1, 9}, CellData{});
         },
         range({3, 3}, {3, 3})},
        {[](MemorySheet& s) {
           // This cell got its formula without a value, so nothing is left once the formula is
           // gone.
           s.setFormula({3, 3}, "");
         },
         std::nullopt}}},
      {"TheLastRowAndColumn",
       {{put({1048576, 16384}, 1), range({1048576, 16384}, {1048576, 16384})},
        {put({1, 1}, 1), range({1, 1}, {1048576, 16384})},
        {clear({1048576, 16384}), range({1, 1}, {1, 1})}}},
  };
  for (const UsedRangeCase& c : cases) {
    // Cases start on a fresh sheet, but the steps within a case build on each other, so their
    // order matters.
    MemoryWorkbook book("U.xlsx");
    MemorySheet& s = book.sheet(1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      c.steps[i].write(s);
      EXPECT_EQ(s.usedRange(), c.steps[i].expected) << c.name << ", step " << i + 1;
      // The line above compares with the range written out by hand. This one compares with the
      // stored cells, so a range that is kept up to date separately cannot drift away from them
      // unnoticed.
      EXPECT_EQ(s.usedRange(), UsedRangeOfCells(s)) << c.name << ", step " << i + 1;
    }
  }
}

TEST(MemorySheetTest, ForEachCellWalksRowsTopDownAndColumnsLeftToRight) {
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  const std::vector<CellAddress> written = {{70, 3}, {2, 5}, {70, 1}, {2, 1}, {100000, 2}, {2, 3}};
  // The number encodes the address, for example 7003 for row 70, column 3. The walk below can thus
  // check that each value is handed over with its own address.
  for (const auto& a : written) s.setValue(a, CellValue::Number(a.row * 100 + a.column));
  std::vector<CellAddress> seen;
  s.forEachCell([&](const CellAddress& a, const CellView& v) {
    EXPECT_EQ(v.value, CellValue::Number(a.row * 100 + a.column));
    seen.push_back(a);
  });
  EXPECT_EQ(seen, (std::vector<CellAddress>{{2, 1}, {2, 3}, {2, 5}, {70, 1}, {70, 3}, {100000, 2}}));
}

TEST(MemorySheetTest, PutCellKeepsFormulaFormatAndBoldTogether) {
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  // The fields are filled by position: value, number format, bold, formula.
  const CellData data{CellValue::Number(6), "#,##0.00", true, "=SUM(A1:A3)"};
  s.putCell({4, 1}, data);
  EXPECT_EQ(s.cell({4, 1}), data);
  EXPECT_EQ(s.formula({4, 1}), "=SUM(A1:A3)");
  // The text comes from the 6 that was put in, shown with two decimals. The formula is not
  // computed, as A1 to A3 are empty and would add up to 0.
  EXPECT_EQ(s.text({4, 1}), "6.00");
  EXPECT_EQ(s.cell({5, 1}), std::nullopt);
  // Assigning a value replaces the formula.
  s.setValue({4, 1}, CellValue::Number(7));
  EXPECT_EQ(s.formula({4, 1}), "");
  // Only the formula gives way to the new value; the number format stays with the cell.
  EXPECT_EQ(s.numberFormat({4, 1}), "#,##0.00");
}

TEST(MemorySheetTest, PutCellByFormatIdSharesOneIdPerCodeAndReplacesAFormula) {
  MemoryWorkbook book("B.xls");
  MemorySheet& s = book.sheet(1);
  // A format code gets one id per sheet, and asking again returns the same id. "General" has the
  // id 0, which is what a look without a format carries.
  const std::uint32_t money = s.formatId("#,##0.00");
  EXPECT_EQ(s.formatId("General"), 0u);
  EXPECT_EQ(s.formatId("#,##0.00"), money);
  // The cell starts with a formula so that the put that follows has one to replace. The formula
  // must then read back as an empty text.
  s.setFormula({1, 1}, "=1+1", CellValue::Number(2));
  s.putCell({1, 1},
            ReadCell{CellValue::Number(1250.5), std::nullopt, {}, CellStore::Look{money, false, true}});
  s.putCell({2, 1}, ReadCell{CellValue::Text("x"), std::nullopt, {}, CellStore::Look{0, true, false}});
  EXPECT_EQ(s.cell({1, 1}), (CellData{CellValue::Number(1250.5), "#,##0.00", false, "", true}));
  EXPECT_EQ(s.text({1, 1}), "1,250.50");
  EXPECT_EQ(s.cell({2, 1}), (CellData{CellValue::Text("x"), "General", true, "", false}));
  // An id the sheet never gave would leave the cell without a format to show it by.
  EXPECT_THROW(
      s.putCell({3, 1},
                ReadCell{CellValue::Number(1), std::nullopt, {}, CellStore::Look{money + 1, false, false}}),
      std::out_of_range);
  // The refused put must not leave a half-written cell behind.
  EXPECT_FALSE(s.cell({3, 1}).has_value());
}

struct ShownCase {
  CellValue value;
  std::string format;
  std::string text;
};

TEST(MemorySheetTest, TextShowsTheFormattedFormAndValueTheValue) {
  // The formats are traced by their results: 0.256 is 25.6 percent and rounds to "26%", and
  // 919876543210 under "General" is cut to six significant digits. 46374 is the serial day number
  // of 12/18/2026, so a plain number shows as a date under a date format.
  const std::vector<ShownCase> cases = {
      {CellValue::Number(1234.5), "#,##0.00", "1,234.50"},
      {CellValue::Number(0.256), "0%", "26%"},
      {CellValue::Number(919876543210), "General", "9.19877E+11"},
      {CellValue::Number(919876543210), "0", "919876543210"},
      {CellValue::Number(46374), "m/d/yyyy", "12/18/2026"},
      {CellValue::Date({2026, 12, 18, 0, 0, 0}), "d-mmm-yy", "18-Dec-26"},
      {CellValue::Date({2026, 12, 18, 9, 30, 0}), "General", "12/18/2026 9:30:00 AM"},
      {CellValue::Text("0091"), "General", "0091"},
  };
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  int row = 1;
  for (const auto& c : cases) {
    s.setValue({row, 1}, c.value);
    s.setNumberFormat({row, 1}, c.format);
    EXPECT_EQ(s.text({row, 1}), c.text) << c.format;
    // Formatting changes what is shown and never what is stored: 46374 stays a number even when
    // its text reads as a date.
    EXPECT_EQ(s.value({row, 1}), c.value) << c.format;
    EXPECT_EQ(s.numberFormat({row, 1}), c.format);
    ++row;
  }
}

// One input with the value, shown text and formula that typing it must give. The same input also
// serves as literal text, where it should stay unchanged.
struct TypedCase {
  std::string input;
  CellValue typedValue;
  std::string typedText;
  std::string typedFormula;
};

TEST(MemorySheetTest, TypingConvertsButLiteralTextStaysAsItStands) {
  // Typing picks a value and often a format: "50%" stores 0.5 and still shows as "50%", while
  // "0091" becomes 91. A time without a date falls on 1899-12-30, the day with serial number 0.
  // "2/30/2026" is no real date and stays text, as does a lone "=". A leading apostrophe forces
  // text and is not part of the value. A formula is kept without being computed, so its value is
  // empty.
  const std::vector<TypedCase> cases = {
      {"12", CellValue::Number(12), "12", ""},
      {"1.5", CellValue::Number(1.5), "1.5", ""},
      {"-3", CellValue::Number(-3), "-3", ""},
      {" 12 ", CellValue::Number(12), "12", ""},
      {"1e3", CellValue::Number(1000), "1.00E+03", ""},
      {"0091", CellValue::Number(91), "91", ""},
      {"919876543210", CellValue::Number(919876543210), "9.19877E+11", ""},
      {"1,234", CellValue::Number(1234), "1,234", ""},
      {"50%", CellValue::Number(0.5), "50%", ""},
      {"12.5%", CellValue::Number(0.125), "12.50%", ""},
      {"$12.50", CellValue::Number(12.5), "$12.50 ", ""},
      {"12/18/2026", CellValue::Date({2026, 12, 18, 0, 0, 0}), "12/18/2026", ""},
      {"12/18/2026 13:05", CellValue::Date({2026, 12, 18, 13, 5, 0}), "12/18/2026 13:05", ""},
      {"1:05 PM", CellValue::Date({1899, 12, 30, 13, 5, 0}), "1:05 PM", ""},
      {"13:05:30", CellValue::Date({1899, 12, 30, 13, 5, 30}), "13:05:30", ""},
      {"18-Dec-2026", CellValue::Date({2026, 12, 18, 0, 0, 0}), "18-Dec-26", ""},
      {"December 18, 2026", CellValue::Date({2026, 12, 18, 0, 0, 0}), "18-Dec-26", ""},
      {"2/30/2026", CellValue::Text("2/30/2026"), "2/30/2026", ""},
      {"TRUE", CellValue::Boolean(true), "TRUE", ""},
      {"false", CellValue::Boolean(false), "FALSE", ""},
      {"=A1+B1", CellValue(), "", "=A1+B1"},
      {"'0091", CellValue::Text("0091"), "0091", ""},
      {"hello", CellValue::Text("hello"), "hello", ""},
      {"2-19, 27-35", CellValue::Text("2-19, 27-35"), "2-19, 27-35", ""},
      {"=", CellValue::Text("="), "=", ""},
      {"", CellValue(), "", ""},
  };
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  int row = 1;
  for (const auto& c : cases) {
    s.setValueAsTyped({row, 1}, c.input);
    EXPECT_EQ(s.value({row, 1}), c.typedValue) << '"' << c.input << '"';
    EXPECT_EQ(s.text({row, 1}), c.typedText) << '"' << c.input << '"';
    EXPECT_EQ(s.formula({row, 1}), c.typedFormula) << '"' << c.input << '"';

    // The literal goes into column 2, so the format that typing gave the cell in column 1 cannot
    // affect it.
    s.setLiteralText({row, 2}, c.input);
    // An empty input has to leave an empty cell and not a cell holding a text of no characters.
    const CellValue literal = c.input.empty() ? CellValue() : CellValue::Text(c.input);
    EXPECT_EQ(s.value({row, 2}), literal) << '"' << c.input << '"';
    EXPECT_EQ(s.text({row, 2}), c.input);
    // Even "=A1+B1" must remain text here.
    EXPECT_EQ(s.formula({row, 2}), "");
    ++row;
  }
}

TEST(MemorySheetTest, TypingIntoATextFormattedCellKeepsTheText) {
  MemoryWorkbook book("B.xlsx");
  MemorySheet& s = book.sheet(1);
  // The format has to be set before typing, because it decides how the input is read: under "@"
  // the zeros of "0091" survive.
  s.setNumberFormat({1, 1}, "@");
  s.setValueAsTyped({1, 1}, "0091");
  EXPECT_EQ(s.value({1, 1}), CellValue::Text("0091"));
  // A format of the cell's own is not replaced by what typing suggests.
  s.setNumberFormat({2, 1}, "0.000");
  // The input is still read as 0.5, but it is shown by the cell's own three decimals and not as a
  // percentage.
  s.setValueAsTyped({2, 1}, "50%");
  EXPECT_EQ(s.text({2, 1}), "0.500");
}

struct NameCase {
  std::string name;
  std::string problem;  // a part of the description; empty when accepted
};

TEST(MemorySheetTest, RenameFollowsTheHostsNamingRules) {
  // 31 characters is the longest name accepted and 32 the first refused. An apostrophe may stand
  // inside a name but not at either end. Names are compared without regard to case, so "sheet2"
  // and "SHEET2" both clash with the second sheet.
  const std::vector<NameCase> cases = {
      {"Delivery Report", ""},
      {"DR 12-18-2026", ""},
      {std::string(31, 'x'), ""},
      {"Ünïcödé", ""},
      {"it's", ""},
      {"", "blank"},
      {std::string(32, 'x'), "longer than 31"},
      {"a:b", "\":\""},
      {"a\\b", "\"\\\""},
      {"a/b", "\"/\""},
      {"a?b", "\"?\""},
      {"a*b", "\"*\""},
      {"a[b", "\"[\""},
      {"a]b", "\"]\""},
      {"'quoted", "apostrophe"},
      {"quoted'", "apostrophe"},
      {"sheet2", "another sheet"},
      {"SHEET2", "another sheet"},
  };
  for (const auto& c : cases) {
    // The second sheet is there for the clashing names to collide with.
    MemoryWorkbook book("B.xlsx", 2);
    MemorySheet& s = book.sheet(1);
    if (c.problem.empty()) {
      EXPECT_NO_THROW(s.rename(c.name)) << c.name;
      EXPECT_EQ(s.name(), c.name);
    } else {
      try {
        s.rename(c.name);
        ADD_FAILURE() << "accepted \"" << c.name << '"';
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrApplication);
        EXPECT_NE(e.description().find(c.problem), std::string::npos) << e.description();
        // A refused name leaves the old one in place.
        EXPECT_EQ(s.name(), "Sheet1");
      }
    }
  }
}

TEST(MemorySheetTest, ASheetMayChangeTheCaseOfItsOwnName) {
  MemoryWorkbook book("B.xlsx", 2);
  // As names are compared without regard to case, the sheet must be left out of its own check, or
  // "SHEET1" would clash with "Sheet1".
  book.sheet(1).rename("SHEET1");
  EXPECT_EQ(book.sheet(1).name(), "SHEET1");
  EXPECT_EQ(book.sheetByName("sheet1"), &book.sheet(1));
  // An unknown name gives a null pointer, whereas a position outside the count throws.
  EXPECT_EQ(book.sheetByName("Sheet9"), nullptr);
}

TEST(MemoryWorkbookTest, AddedSheetGoesAfterTheGivenOneAndBecomesActive) {
  MemoryWorkbook book("B.xlsx", 3);
  // The order becomes Sheet1, Sheet4, Sheet2, Sheet3: the new sheet takes position 2, but its name
  // continues the numbering and existing sheets keep theirs.
  MemorySheet& added = book.addSheetAfter(book.sheet(1));
  EXPECT_EQ(book.sheetCount(), 4);
  EXPECT_EQ(&book.sheet(2), &added);
  EXPECT_EQ(added.name(), "Sheet4");
  EXPECT_EQ(book.activeSheet(), &added);
  EXPECT_EQ(book.sheet(3).name(), "Sheet2");
  EXPECT_EQ(book.addSheetAfter(book.sheet(4)).name(), "Sheet5");
}

TEST(MemoryWorkbookTest, SheetPositionsOutsideTheCountAreASubscriptError) {
  MemoryWorkbook book("B.xlsx", 2);
  // Positions start at 1, so with two sheets 0 and 3 are the nearest ones outside.
  for (const int p : {0, 3, -1}) {
    try {
      book.sheet(p);
      ADD_FAILURE() << p;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrSubscript);
    }
  }
}

TEST(MemoryWorkbookTest, WritingMakesTheWorkbookDirty) {
  MemoryApplication app;
  MemoryWorkbook& book = app.newWorkbook();
  EXPECT_FALSE(book.dirty());
  book.sheet(1).setValueAsTyped({1, 1}, "x");
  EXPECT_TRUE(book.dirty());
  book.setDirty(false);
  EXPECT_FALSE(book.dirty());
}

TEST(MemoryApplicationTest, CallsOnAClosedWorkbookOrItsSheetsAreDisconnected) {
  MemoryApplication app;
  MemoryWorkbook& book = app.newWorkbook();
  Sheet& sheet = book.sheet(1);
  sheet.setValue({1, 1}, CellValue::Number(1));
  app.closeAll();
  // The application itself still answers after closeAll; only the closed workbook and its sheets
  // refuse. After quit these same questions fail too.
  EXPECT_EQ(app.activeWorkbook(), nullptr);
  EXPECT_EQ(app.workbookCount(), 0);
  // The calls go through references taken before the close. The closed objects therefore have to
  // stay in memory and report the error themselves; if they were freed, these calls would use dead
  // references.
  const std::vector<std::function<void()>> calls = {
      [&] { book.name(); },        [&] { book.sheetCount(); },
      [&] { book.activeSheet(); }, [&] { sheet.value({1, 1}); },
      [&] { sheet.text({1, 1}); }, [&] { sheet.setValue({1, 1}, CellValue()); },
      [&] { sheet.rename("x"); },  [&] { app.activateWorkbook(book); },
  };
  for (const auto& call : calls) EXPECT_NE(ErrorOf(call).find("disconnected"), std::string::npos);
}

TEST(MemoryApplicationTest, AfterQuitEveryCallIsDisconnected) {
  MemoryApplication app;
  MemoryWorkbook& book = app.newWorkbook();
  Sheet& sheet = book.sheet(1);
  app.quit();
  // Plain questions such as workbookCount must fail as well and not answer 0. The sheet is reached
  // only through its old reference, so it has to notice that the application has quit.
  const std::vector<std::function<void()>> calls = {
      [&] { app.activeWorkbook(); },     [&] { app.activeSheet(); }, [&] { app.workbookCount(); },
      [&] { app.open("x.xlsx", true); }, [&] { app.closeAll(); },    [&] { app.newWorkbook(); },
      [&] { book.sheetCount(); },        [&] { sheet.rowCount(); },
  };
  for (const auto& call : calls) EXPECT_NE(ErrorOf(call).find("disconnected"), std::string::npos);
}

TEST(MemoryApplicationTest, ClosingOneWorkbookLeavesTheOthers) {
  MemoryApplication app;
  MemoryWorkbook& one = app.newWorkbook();
  MemoryWorkbook& two = app.newWorkbook();
  app.close(two);
  // The closed workbook was the active one, so the remaining workbook takes its place.
  EXPECT_EQ(app.activeWorkbook(), &one);
  EXPECT_EQ(app.workbookCount(), 1);
  EXPECT_NE(ErrorOf([&] { two.name(); }).find("disconnected"), std::string::npos);
  EXPECT_EQ(one.name(), "Book1");
}

TEST(MemoryApplicationTest, OpenGoesThroughTheFilesPort) {
  auto files = std::make_unique<FakeFiles>();
  // The reference is taken before ownership moves into the application, which keeps the object
  // alive. It may be used only as long as app exists.
  FakeFiles& f = *files;
  MemoryApplication app(std::move(files));
  MemoryWorkbook& book = app.open(InData("Clients.xlsx"), true);
  EXPECT_EQ(book.name(), "Clients.xlsx");
  EXPECT_EQ(book.path(), InData("Clients.xlsx"));
  EXPECT_TRUE(book.readOnly());
  // load() has already written A1 by now, yet a workbook that was just opened must not count as
  // changed.
  EXPECT_FALSE(book.dirty());
  EXPECT_EQ(book.sheet(1).value({1, 1}), CellValue::Text("from Clients.xlsx"));
  EXPECT_EQ(app.activeWorkbook(), &book);
  // The same file again is the workbook already open.
  EXPECT_EQ(&app.open(InData("../data/Clients.xlsx"), true), &book);
  // The ".." in the second path was resolved before the comparison, so the open workbook was found
  // without another load.
  EXPECT_EQ(f.loads, 1);
  // Another file of the same name is refused, as the host does.
  EXPECT_NE(ErrorOf([&] {
              app.open(kRoot + std::string("other") + kSep + "Clients.xlsx", true);
            }).find("already open"),
            std::string::npos);
  EXPECT_EQ(app.workbookCount(), 1);
  // An .xls workbook has the old row count.
  EXPECT_EQ(app.open(InData("Old.xls"), false).sheet(1).rowCount(), 65536);
}

TEST(MemoryApplicationTest, AFailedOpenAddsNothing) {
  MemoryApplication app(std::make_unique<FakeFiles>());
  // The error raised by the port reaches the caller with its text unchanged.
  EXPECT_EQ(ErrorOf([&] { app.open(InData("Broken.bad"), true); }), "\"Broken.bad\" is damaged.");
  EXPECT_EQ(app.workbookCount(), 0);
  EXPECT_EQ(app.activeWorkbook(), nullptr);
  // An application made without a files port can hold new workbooks but has nothing to open a file
  // with.
  MemoryApplication noFiles;
  EXPECT_NE(ErrorOf([&] { noFiles.open(InData("a.xlsx"), true); }).find("cannot open"), std::string::npos);
}

TEST(MemoryApplicationTest, AReadOnlyWorkbookRefusesToSaveOverItself) {
  auto files = std::make_unique<FakeFiles>();
  FakeFiles& f = *files;
  MemoryApplication app(std::move(files));
  MemoryWorkbook& book = app.open(InData("Clients.xlsx"), true);
  EXPECT_NE(ErrorOf([&] { app.save(book); }).find("read-only"), std::string::npos);
  // Naming the workbook's own path in saveAs is no way round the read-only rule.
  EXPECT_NE(ErrorOf([&] { app.saveAs(book, InData("Clients.xlsx")); }).find("read-only"), std::string::npos);
  // Both refusals come before the port is called, so no save was recorded.
  EXPECT_TRUE(f.saved.empty());
  // Another path is allowed. The workbook then goes on as the copy, with the new name and without
  // the read-only mark.
  app.saveAs(book, InData("Copy.xlsx"));
  EXPECT_EQ(book.name(), "Copy.xlsx");
  EXPECT_FALSE(book.readOnly());
  ASSERT_EQ(f.saved.size(), 1u);
  EXPECT_EQ(f.saved[0].second, InData("Copy.xlsx"));
  MemoryWorkbook& fresh = app.newWorkbook();
  // A new workbook has no path yet, so save does not know where to write; saveAs has to come
  // first.
  EXPECT_NE(ErrorOf([&] { app.save(fresh); }).find("never been saved"), std::string::npos);
}

TEST(MemoryApplicationTest, ANonAsciiPathKeepsItsCharacters) {
  // "Müller €.xlsx": a path is UTF-8 text on every platform, never the local code page.
  const std::string name = "M\xC3\xBCller \xE2\x82\xAC.xlsx";
  auto files = std::make_unique<FakeFiles>();
  FakeFiles& f = *files;
  MemoryApplication app(std::move(files));
  MemoryWorkbook& book = app.open(InData(name), false);
  EXPECT_EQ(book.name(), name);
  EXPECT_EQ(book.path(), InData(name));
  // The name has gone from text to path and back to text inside load(), so a conversion through a
  // code page on the way would show up here as changed bytes.
  EXPECT_EQ(book.sheet(1).value({1, 1}), CellValue::Text("from " + name));
  app.saveAs(book, InData("\xC3\x84nderung.xlsx"));
  EXPECT_EQ(book.name(), "\xC3\x84nderung.xlsx");
  ASSERT_EQ(f.saved.size(), 1u);
  EXPECT_EQ(f.saved[0].second, InData("\xC3\x84nderung.xlsx"));
}

struct AddressCase {
  std::string text;
  CellAddress address;
};

TEST(RangeAddressTest, ReadsCellAddresses) {
  // The text has the column first, the address has the row first: "B5" is {5, 2}. Letters count in
  // base 26 with A as 1, so "AA" is 26 + 1 = 27 and "IV" is 9 * 26 + 22 = 256. Dollar signs and
  // letter case make no difference.
  const std::vector<AddressCase> cases = {{"A1", {1, 1}},
                                          {"B5", {5, 2}},
                                          {"b5", {5, 2}},
                                          {"$B$5", {5, 2}},
                                          {"IV65536", {65536, 256}},
                                          {"Z1048576", {1048576, 26}},
                                          {"AA10", {10, 27}}};
  for (const auto& c : cases) EXPECT_EQ(RangeAddress(c.text), c.address) << c.text;
}

TEST(RangeAddressTest, LettersThatNameNoColumnFail) {
  // "IW" is column 257, one past the last that is accepted, and 1048577 is one past the last row.
  // "XFD1" is refused here even though an .xlsx sheet stores cells up to column 16384. Ranges such
  // as "A1:B2" fail too, as only a single cell is read.
  for (const char* bad : {"IW1", "XFD1", "A0", "A1048577", "1A", "", "AB", "A-1", "A 1", "A1:B2"}) {
    try {
      RangeAddress(bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrApplication) << bad;
      EXPECT_NE(e.description().find("Method 'Range'"), std::string::npos) << e.description();
    }
  }
}

}  // namespace
}  // namespace vlrs
