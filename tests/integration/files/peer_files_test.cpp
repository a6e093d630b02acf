// Workbooks made by other programs (LibreOffice, openpyxl) read through the adapter, as the host
// opens them: values, displayed texts, bold, formulas, sheets, date systems.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/workbook_files_disk.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// The adapter lives only for this call, so the workbook has to stand on its own. A test that also
// asks for unkeptFeaturesOf must keep its own adapter, because the answer belongs to the adapter
// that loaded the file.
std::unique_ptr<MemoryWorkbook> Load(const std::string& name, bool readOnly = false) {
  DiskWorkbookFiles files;
  return files.load(FilesData(name), readOnly);
}

// Sheets are counted from 1, so the loop runs to sheetCount() inclusive. The names come out in the
// workbook's order, and the tests compare that order too.
std::vector<std::string> SheetNames(MemoryWorkbook& book) {
  std::vector<std::string> names;
  for (int i = 1; i <= book.sheetCount(); ++i) names.push_back(book.sheet(i).name());
  return names;
}

// One expected cell. The value and the text are separate checks because a number format changes
// only the text: 1234.5 may show as "1234.50". An empty text is still checked; only nullptr skips
// the check.
struct ShownCell {
  const char* address;
  CellValue value;
  const char* text;  // nullptr: not checked
};

// Each address in a table must be a valid one, because the parse result is dereferenced directly.
// The checks do not stop at the first failure, so one run reports every wrong cell with its sheet
// and address.
void ExpectCells(MemorySheet& sheet, const std::vector<ShownCell>& cells) {
  for (const ShownCell& c : cells) {
    const CellAddress a = *ParseCellAddress(c.address, kMaxFileColumns);
    EXPECT_EQ(sheet.value(a), c.value) << sheet.name() << "!" << c.address;
    if (c.text != nullptr) {
      EXPECT_EQ(sheet.text(a), c.text) << sheet.name() << "!" << c.address;
    }
  }
}

// The same source workbook is also read as .xls and .csv further down. When an expected value
// changes here, compare those tables as well: some cells differ there on purpose.
TEST(LibreOfficeXlsx, SheetsValuesTextsBoldAndFormulas) {
  auto book = Load("libreoffice-book.xlsx");
  EXPECT_EQ(SheetNames(*book), (std::vector<std::string>{"Clients", "Numbers", "Empty"}));
  EXPECT_EQ(book->name(), "libreoffice-book.xlsx");
  EXPECT_EQ(book->path(), FilesData("libreoffice-book.xlsx").string());
  EXPECT_FALSE(book->fromXls());
  EXPECT_FALSE(book->dirty());
  MemorySheet& s = book->sheet(1);
  // Compares addresses, not contents: activeSheet() must point at the very object that sheet(1)
  // returns.
  EXPECT_EQ(book->activeSheet(), &s);
  // 1048576 is 2^20, the row limit of the .xlsx format. The .xls test expects 65536, so the limit
  // follows the file the workbook came from.
  EXPECT_EQ(s.rowCount(), 1048576);
  // B2 and B5 hold similar digits but differ in kind: the text keeps its leading zeros, while the
  // 12-digit number is too long for General and shows in scientific form. D5 is a time without a
  // day, so its date part is day zero, 30 December 1899. A4 stands for a cell with nothing in it:
  // an empty value and an empty text.
  ExpectCells(s, {
                     {"A1", CellValue::Text("Client"), "Client"},
                     {"A2", CellValue::Text("Plain bold end"), "Plain bold end"},  // rich text runs
                     {"B2", CellValue::Text("00919876543210"), "00919876543210"},
                     {"C2", CellValue::Number(1234.5), "1234.50"},
                     {"D2", CellValue::Date(At(2024, 3, 5)), "3/5/2024"},
                     {"E2", CellValue::Number(2469), "2469"},
                     {"F2", CellValue::Text("Hi Acme"), "Hi Acme"},
                     {"G2", CellValue::Number(0.25), "25%"},
                     {"C3", CellValue::Number(-7), "-7.00"},
                     {"D3", CellValue::Date(At(2023, 12, 31, 13, 45)), "12/31/2023 13:45"},
                     {"F3", CellValue::Error("#DIV/0!"), "#DIV/0!"},
                     {"G3", CellValue::Number(1), "100%"},
                     {"A4", CellValue{}, ""},
                     {"A5", CellValue::Text("Ünïcödé €"), "Ünïcödé €"},
                     {"B5", CellValue::Number(919876543210.0), "9.19877E+11"},
                     {"C5", CellValue::Number(0.000012345), "1.2345E-05"},
                     {"D5", CellValue::Date(At(1899, 12, 30, 12, 30)), "12:30 PM"},
                     {"E5", CellValue::Number(1227.5), "1227.5"},
                 });
  for (const char* heading : {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"}) {
    EXPECT_TRUE(s.bold(*ParseCellAddress(heading))) << heading;
  }
  EXPECT_FALSE(s.bold({2, 1})) << "a bold run inside a text does not make the cell bold";
  // Cell positions are {row, column}, so {2, 5} is E2. The formulas agree with the values above:
  // E2 is 1234.5 * 2 = 2469, and E5 is 1234.5 + (-7) = 1227.5.
  EXPECT_EQ(s.formula({2, 5}), "=C2*2");
  EXPECT_EQ(s.formula({2, 6}), "=\"Hi \"&A3");
  EXPECT_EQ(s.formula({3, 6}), "=1/0");
  EXPECT_EQ(s.formula({5, 5}), "=SUM(C2:C3)");
  // C2 holds a constant, and a cell without a formula answers with an empty string.
  EXPECT_EQ(s.formula({2, 3}), "");
  // A sheet without cells still counts as a sheet and keeps its place in the order.
  EXPECT_EQ(book->sheet(3).cellCount(), 0u);
}

// The limit counts the sign and the decimal point. 12345678901 has eleven characters and stays
// whole; 123456789012 has twelve and becomes 1.23457E+11, which is eleven again. 0.333333333333333
// is cut to nine decimals for the same reason. A8 shows thousands separators, so its text comes
// from a number format other than General.
TEST(LibreOfficeXlsx, GeneralShowsElevenCharactersAtMost) {
  auto book = Load("libreoffice-book.xlsx");
  ExpectCells(book->sheet(2), {
                                  {"A1", CellValue::Number(1234567890), "1234567890"},
                                  {"A2", CellValue::Number(12345678901.0), "12345678901"},
                                  {"A3", CellValue::Number(123456789012.0), "1.23457E+11"},
                                  {"A4", CellValue::Number(-1234567890), "-1234567890"},
                                  {"A5", CellValue::Number(0.333333333333333), "0.333333333"},
                                  {"A6", CellValue::Number(0.0001), "0.0001"},
                                  {"A7", CellValue::Number(1e20), "1E+20"},
                                  {"A8", CellValue::Number(1234567), "1,234,567"},
                              });
}

// Expects the same cells from the older format, so a difference between the two readers shows up
// here. The workbook is loaded read-only, and that flag must reach the workbook itself.
TEST(LibreOfficeXls, ValuesAndDatesOfEverySheet) {
  auto book = Load("libreoffice-book.xls", true);
  EXPECT_EQ(SheetNames(*book), (std::vector<std::string>{"Clients", "Numbers", "Empty"}));
  EXPECT_TRUE(book->fromXls());
  EXPECT_TRUE(book->readOnly());
  MemorySheet& s = book->sheet(1);
  // 65536 is 2^16, the row limit of the .xls format.
  EXPECT_EQ(s.rowCount(), 65536);
  ExpectCells(s, {
                     {"A1", CellValue::Text("Client"), "Client"},
                     {"A2", CellValue::Text("Plain bold end"), "Plain bold end"},
                     {"B2", CellValue::Text("00919876543210"), "00919876543210"},
                     {"C2", CellValue::Number(1234.5), "1234.50"},
                     {"D2", CellValue::Date(At(2024, 3, 5)), "3/5/2024"},
                     {"E2", CellValue::Number(2469), "2469"},  // a formula's last result
                     {"G2", CellValue::Number(0.25), "25%"},
                     {"F3", CellValue::Error("#DIV/0!"), "#DIV/0!"},
                     {"D3", CellValue::Date(At(2023, 12, 31, 13, 45)), "12/31/2023 13:45"},
                     {"A5", CellValue::Text("Ünïcödé €"), "Ünïcödé €"},
                     {"B5", CellValue::Number(919876543210.0), "9.19877E+11"},
                 });
  // The eleven-character rule for General must hold for numbers read from .xls too.
  ExpectCells(book->sheet(2), {{"A3", CellValue::Number(123456789012.0), "1.23457E+11"}});
}

// A CSV file has no sheet names, so the single sheet is called after the file without its
// extension.
TEST(LibreOfficeCsv, FirstSheetAsValues) {
  auto book = Load("libreoffice-book.csv");
  EXPECT_EQ(SheetNames(*book), (std::vector<std::string>{"libreoffice-book"}));
  // The table fixes which fields turn into numbers. 2469 and 25% do, the latter as 0.25 with a
  // percent format. 1234.50, -7.00 and 0.000012345 stay text exactly as written, where a General
  // number would drop the zeros or switch to scientific form. An error such as #DIV/0! is plain
  // text here, unlike in the .xlsx and .xls tests.
  ExpectCells(book->sheet(1), {
                                  {"A2", CellValue::Text("Plain bold end"), "Plain bold end"},
                                  {"B2", CellValue::Text("00919876543210"), "00919876543210"},
                                  {"C2", CellValue::Text("1234.50"), "1234.50"},
                                  {"D2", CellValue::Date(At(2024, 3, 5)), "3/5/2024"},
                                  {"E2", CellValue::Number(2469), "2469"},
                                  {"G2", CellValue::Number(0.25), "25%"},
                                  {"C3", CellValue::Text("-7.00"), "-7.00"},
                                  {"F3", CellValue::Text("#DIV/0!"), "#DIV/0!"},
                                  {"B5", CellValue::Number(919876543210.0), "9.19877E+11"},
                                  {"C5", CellValue::Text("0.000012345"), "0.000012345"},
                              });
}

// Commas, quotes and a line break inside a field must survive as part of the text. Leading zeros
// (007) and trailing zeros (1.50) keep a field as text, while 42, 50%, TRUE and a date get their
// own kinds. The accented names check that the bytes were decoded properly.
TEST(HandMadeCsv, QuotesLeadingZerosAndEncodings) {
  auto book = Load("phones.csv");
  MemorySheet& s = book->sheet(1);
  ExpectCells(s, {
                     {"A2", CellValue::Text("Smith, J"), "Smith, J"},
                     {"B2", CellValue::Text("0091987654"), "0091987654"},
                     {"C2", CellValue::Number(42), "42"},
                     {"D2", CellValue::Text("said \"hi\""), "said \"hi\""},
                     {"A3", CellValue::Text("Müller"), "Müller"},
                     {"B3", CellValue::Number(919876543210.0), "9.19877E+11"},
                     {"D3", CellValue::Text("two\r\nlines"), "two\r\nlines"},
                     {"A4", CellValue::Text("Café"), "Café"},
                     {"B4", CellValue::Text("007"), "007"},
                     {"C4", CellValue::Text("1.50"), "1.50"},
                     {"D4", CellValue::Text("=1+2"), "=1+2"},
                     {"B5", CellValue::Date(At(2026, 12, 18)), "12/18/2026"},
                     {"C5", CellValue::Boolean(true), "TRUE"},
                     {"D5", CellValue::Number(0.5), "50%"},
                 });
  // D4 reads "=1+2". It must neither be calculated nor be reported as a formula.
  EXPECT_EQ(s.formula({4, 4}), "") << "a text is never made a formula";
  // The used range ends at D5, the last row and the last column that hold anything.
  EXPECT_EQ(s.usedRange()->last, (CellAddress{5, 4}));
}

// Spreadsheets number the days of 1900 as if 29 February had existed, and that day is serial 60.
// Counted from 30 December 1899, serial 61 is correctly 1 March 1900, but serial 1 would come out
// as 31 December 1899. Days 1 to 59 therefore need one day more, while day 0, used for bare times,
// does not. A1 and A9 lie on day 0 and their texts are not checked.
TEST(DateSystems, SerialsAroundTheFictitiousLeapDay) {
  auto book = Load("openpyxl-serials.xlsx");
  ExpectCells(book->sheet(1), {
                                  {"A1", CellValue::Date(At(1899, 12, 30)), nullptr},
                                  {"A2", CellValue::Date(At(1900, 1, 1)), "1/1/1900 0:00"},
                                  {"A3", CellValue::Date(At(1900, 2, 28)), "2/28/1900 0:00"},
                                  {"A5", CellValue::Date(At(1900, 3, 1)), "3/1/1900 0:00"},
                                  {"A6", CellValue::Date(At(2024, 3, 5)), "3/5/2024 0:00"},
                                  {"A7", CellValue::Date(At(2024, 3, 5, 12)), "3/5/2024 12:00"},
                                  {"A8", CellValue::Date(At(9999, 12, 31)), "12/31/9999 0:00"},
                                  {"A9", CellValue::Date(At(1899, 12, 30, 18)), nullptr},
                              });
  // Day 60 names no real day: it stays the number the file holds.
  EXPECT_EQ(book->sheet(1).value({4, 1}), CellValue::Number(60));
}

// In these files day 0 is 1 January 1904 and there is no false leap day to allow for. Reading them
// with the 1900 count would put each date 1462 days too early. A3 of the first file is a plain
// number and must not be shifted.
TEST(DateSystems, Workbooks1904FromBothWriters) {
  auto lo = Load("libreoffice-1904.xlsx");
  ExpectCells(lo->sheet(1), {
                                {"A1", CellValue::Date(At(1904, 1, 1)), "1/1/1904"},
                                {"A2", CellValue::Date(At(2024, 3, 5)), "3/5/2024"},
                                {"A3", CellValue::Number(42), "42"},
                            });
  auto py = Load("openpyxl-1904.xlsx");
  ExpectCells(py->sheet(1), {
                                {"A1", CellValue::Date(At(1904, 1, 1)), "1904-01-01 0:00:00"},
                                {"A2", CellValue::Date(At(2024, 3, 5, 13, 45)), "2024-03-05 13:45:00"},
                                {"A3", CellValue::Date(At(1904, 1, 1)), "1/1/1904"},
                                {"A4", CellValue::Date(At(1904, 1, 2)), "1/2/1904"},
                            });
}

// One adapter serves the whole test, because unkeptFeaturesOf answers from what that adapter noted
// while loading.
TEST(OpenpyxlFeatures, WhatTheModelCannotKeepIsNoted) {
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("openpyxl-features.xlsx"), false);
  EXPECT_EQ(SheetNames(*book), (std::vector<std::string>{"Report", "Chart", "Hidden"}));
  // Keeping the chart sheet as a placeholder also keeps the numbering: the hidden sheet stays
  // number 3, as in the file.
  EXPECT_EQ(book->sheet(2).cellCount(), 0u) << "a chart sheet is kept as an empty sheet";
  ExpectCells(book->sheet(1), {
                                  {"A1", CellValue::Text("Client"), "Client"},  // inline strings
                                  {"B2", CellValue::Text("007"), "007"},
                                  {"C3", CellValue::Number(7), "7"},
                                  {"A6", CellValue::Text("merged"), "merged"},
                              });
  EXPECT_TRUE(book->sheet(1).bold({1, 1}));
  EXPECT_EQ(book->sheet(3).value({1, 1}), CellValue::Text("secret"));
  EXPECT_TRUE(book->sheet(3).hidden());
  EXPECT_FALSE(book->sheet(1).hidden());

  const WorkbookFeatures f = files.unkeptFeaturesOf(FilesData("openpyxl-features.xlsx"));
  // Each feature is asserted on its own with its description, so a failure names the one that was
  // missed.
  for (UnkeptFeature expected :
       {UnkeptFeature::Charts, UnkeptFeature::Comments, UnkeptFeature::MergedCells,
        UnkeptFeature::ChartSheets, UnkeptFeature::Hyperlinks, UnkeptFeature::FrozenPanes}) {
    EXPECT_TRUE(f.has(expected)) << FeatureDescription(expected);
  }
  EXPECT_FALSE(f.has(UnkeptFeature::DefinedNames)) << "an empty <definedNames/> names nothing";
  EXPECT_FALSE(f.has(UnkeptFeature::Macros));
  EXPECT_FALSE(f.has(UnkeptFeature::ColumnWidths)) << "the model keeps them";
  // Column 1 has a width of its own in the file; column 2 has none, which is nullopt and not some
  // default number.
  EXPECT_EQ(book->sheet(1).columnWidth(1), 30.0);
  EXPECT_EQ(book->sheet(1).columnWidth(2), std::nullopt);
  // Asking about a path this adapter has not loaded gives an empty set, not an error. An empty
  // answer therefore proves nothing unless the file was loaded first.
  EXPECT_FALSE(files.unkeptFeaturesOf(FilesData("libreoffice-book.xlsx")).any())
      << "not loaded by this adapter";
}

// The counterpart of the check above: here the same file is loaded first, so the empty list really
// means that nothing was found.
TEST(LibreOfficeXlsx, NothingToLoseInAPlainWorkbook) {
  DiskWorkbookFiles files;
  files.load(FilesData("libreoffice-book.xlsx"), false);
  EXPECT_EQ(files.unkeptFeaturesOf(FilesData("libreoffice-book.xlsx")).descriptions(),
            std::vector<std::string>{});
}

// The file's own sheet order puts "Second" before "First", so a reader that sorted the sheets or
// trusted their names would fail.
TEST(HandMadePackage, RelationshipsOrderCaseAndActiveSheet) {
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("handmade-package.xlsx"), false);
  EXPECT_EQ(SheetNames(*book), (std::vector<std::string>{"Second", "First", "Chart", "Hidden"}));
  // The active sheet is number 2 here, so falling back to the first sheet would not pass.
  EXPECT_EQ(book->activeSheet()->name(), "First");
  ExpectCells(book->sheet(1), {{"A1", CellValue::Text("second sheet"), "second sheet"}});
  MemorySheet& first = book->sheet(2);
  ExpectCells(first, {
                         {"A1", CellValue::Text("first"), "first"},
                         {"B1", CellValue::Text("bold"), "bold"},
                         {"A2", CellValue::Date(At(2024, 3, 5)), "3/5/2024"},
                         {"B2", CellValue::Number(2.5), "2.500"},
                         {"C2", CellValue::Number(7), "7"},
                     });
  EXPECT_TRUE(first.bold({1, 2}));
  // C2 is the plain neighbour that shows bold is read cell by cell.
  EXPECT_FALSE(first.bold({2, 3}));
  EXPECT_EQ(book->sheet(3).cellCount(), 0u);
  ExpectCells(book->sheet(4), {{"D4", CellValue::Number(4), "4"}});
  const WorkbookFeatures f = files.unkeptFeaturesOf(FilesData("handmade-package.xlsx"));
  EXPECT_TRUE(f.has(UnkeptFeature::ChartSheets));
  EXPECT_FALSE(f.has(UnkeptFeature::HiddenSheets)) << "the model keeps them hidden";
}

// Both messages give only the file name, without its folder. FAIL() ends the test when nothing was
// thrown, so a missing error cannot pass unnoticed.
TEST(Adapter, UnknownExtensionsAndMissingFiles) {
  DiskWorkbookFiles files;
  try {
    files.load(FilesData("bad/unknown.ods"), false);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(),
              "\"unknown.ods\" cannot be read: only .xlsx, .xlsm, .xls and .csv files can be opened.");
  }
  try {
    files.load(FilesData("no-such-book.xlsx"), false);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(), "\"no-such-book.xlsx\" could not be found.");
    EXPECT_EQ(e.number(), 1004);
  }
}

// The extension only has to be one the adapter accepts. Which reader runs depends on the bytes, so
// a file with the wrong one of these extensions still opens.
TEST(Adapter, ExtensionCaseDoesNotMatterAndContentPicksTheReader) {
  TempDir dir;
  std::filesystem::copy_file(FilesData("libreoffice-book.xlsx"), dir / "UPPER.XLSX");
  std::filesystem::copy_file(FilesData("libreoffice-book.xls"), dir / "old-format.xlsx");
  std::filesystem::copy_file(FilesData("libreoffice-book.xlsx"), dir / "new-format.xls");
  DiskWorkbookFiles files;
  EXPECT_EQ(files.load(dir / "UPPER.XLSX", false)->sheet(1).value({1, 1}), CellValue::Text("Client"));
  // An old-format file under an .xlsx name: fromXls() tells what the content is, not what the name
  // claims.
  auto old = files.load(dir / "old-format.xlsx", false);
  EXPECT_TRUE(old->fromXls());
  auto renamed = files.load(dir / "new-format.xls", false);
  EXPECT_FALSE(renamed->fromXls());
  // C2 shows its format as well, so the styles were read and not just the raw values.
  EXPECT_EQ(renamed->sheet(1).text({2, 3}), "1234.50");
}

}  // namespace
}  // namespace vlrs
