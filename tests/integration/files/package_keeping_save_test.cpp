// Saving a workbook that came from an .xlsx package keeps what the model does not hold: the parts
// the save did not change are copied byte for byte, new sheets join the workbook beside them.
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/workbook_files_disk.h"
#include "platform/zip_archive.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// Reads one part into a string, block by block until read returns 0. Appending exactly n bytes
// keeps zero bytes and the short last block right, so binary parts compare correctly as well.
std::string Part(const std::filesystem::path& package, const std::string& name) {
  const ZipArchive archive = ZipArchive::Open(package);
  ZipEntryStream stream = archive.open(name);
  std::string out;
  char buffer[4096];
  while (const std::size_t n = stream.read(buffer, sizeof buffer)) out.append(buffer, n);
  return out;
}

// Maps each part name to its content. Comparing two such maps ignores the order of the entries and
// how they are packed in the archive; only names and content count.
std::map<std::string, std::string> Parts(const std::filesystem::path& package) {
  std::map<std::string, std::string> parts;
  for (const std::string& name : ZipArchive::Open(package).partNames()) parts[name] = Part(package, name);
  return parts;
}

// Every part of `before` is still there, byte for byte unless `touched` names it; nothing else joined.
void ExpectOnlyTouched(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after,
                       const std::set<std::string>& touched) {
  // A touched part may differ but need not, and it must still exist: being listed in touched does
  // not excuse a dropped part.
  for (const auto& [name, bytes] : before) {
    if (!after.count(name)) {
      // A non-fatal failure keeps the loop going, so one run reports every dropped or changed
      // part.
      ADD_FAILURE() << name << " was dropped";
    } else if (!touched.count(name)) {
      EXPECT_EQ(after.at(name), bytes) << name << " changed";
    }
  }
  // The other direction: a part that is new in the saved package must be listed in touched, as
  // xl/worksheets/sheet3.xml is for an added report.
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(before.count(name) || touched.count(name)) << name;
  }
}

// Sheets are numbered from 1, and the names come back in workbook order, so comparing the lists
// also checks where a new sheet was inserted.
std::vector<std::string> SheetNames(const MemoryWorkbook& book) {
  std::vector<std::string> names;
  for (int i = 1; i <= book.sheetCount(); ++i) names.push_back(book.sheet(i).name());
  return names;
}

// Takes a snapshot of the sheet keyed by row and column. The cells are copied, so later edits to
// the workbook leave the snapshot alone and it can serve as the "before" state.
std::map<std::pair<int, int>, CellData> Cells(const MemorySheet& sheet) {
  std::map<std::pair<int, int>, CellData> cells;
  // The view passed to the callback is ignored; the full cell data is fetched by address, so
  // comparisons cover all that CellData holds.
  sheet.forEachCell([&](const CellAddress& a, const CellView&) {
    cells[{a.row, a.column}] = *sheet.cell(a);
  });
  return cells;
}

// A fixture loaded for a table case, with the path of the copy it is saved as.
struct LoadedFixture {
  // Members are initialised in the order they are declared, not in the order of this list: saved
  // needs dir, and book needs files and source. Tests also unpack the struct with structured
  // bindings, which follow the same order, so moving a member breaks both.
  LoadedFixture(const char* fixture, const char* savedName)
      : source(FilesData(fixture)), saved(dir / savedName), book(files.load(source, false)) {}
  TempDir dir;
  std::filesystem::path source;
  std::filesystem::path saved;
  DiskWorkbookFiles files;
  std::unique_ptr<MemoryWorkbook> book;
};

// A delivery report as the product writes one: bold headings, literal texts, a number and a date.
void AddReport(MemoryWorkbook& book, Sheet& after) {
  // The sheet is created first and named afterwards; after must belong to the same book. The
  // report takes the next position, so every sheet behind it moves up by one, which the index
  // checks in the tests rely on.
  Sheet& report = book.addSheetAfter(after);
  report.rename("Delivery Report");
  report.setLiteralText({1, 1}, "Mobile");
  report.setBold({1, 1}, true);
  // The characters &, < and > must be escaped in XML, so this heading shows whether the writer
  // does that.
  report.setLiteralText({1, 2}, "Status & <note>");
  report.setBold({1, 2}, true);
  // Kept as a number this would lose its leading zeros.
  report.setLiteralText({2, 1}, "0091987");
  report.setLiteralText({2, 2}, "=not a formula");
  // 3.25 is exact in binary, so it can be compared for equality after a round trip.
  report.setValue({2, 3}, CellValue::Number(3.25));
  report.setValue({2, 4}, CellValue::Date(At(2026, 12, 25, 9, 30)));
}

TEST(PackageKeepingSave, ANewSheetLeavesEveryOtherPartAsItWas) {
  TempDir dir;
  const auto source = FilesData("openpyxl-styled.xlsx");
  const auto saved = dir / "styled.xlsx";
  DiskWorkbookFiles files;
  auto book = files.load(source, false);
  // Both snapshots are taken before the report goes in, because it pushes the Hidden sheet from
  // position 2 to position 3.
  const auto clients = Cells(book->sheet(1));
  const auto hidden = Cells(book->sheet(2));
  AddReport(*book, book->sheet(1));
  files.save(*book, saved);

  // Parts the new sheet must touch; everything else is the source's, byte for byte.
  const std::set<std::string> touched = {"[Content_Types].xml", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                                         "xl/worksheets/sheet3.xml"};
  const auto before = Parts(source);
  const auto after = Parts(saved);
  ExpectOnlyTouched(before, after, touched);

  // What the untouched sheet part carries: merges, the frozen pane, the validation, the width, the
  // comment's drawing, the cells' style indexes (the red bold font, fill, border, wrap, number format).
  const std::string& sheet = after.at("xl/worksheets/sheet1.xml");
  // These pieces of XML stand for features of the sheet. The byte comparison above already covers
  // this part; naming them shows that the fixture really contains them.
  for (const char* feature : {"<mergeCell ref=\"A5:C5\"/>", "state=\"frozen\"", "<dataValidation ",
                              "width=\"24\"", "<legacyDrawing ", "<f>C2*2</f>", "r=\"A1\" s=\"1\""}) {
    EXPECT_NE(sheet.find(feature), std::string::npos) << feature;
  }
  // The styles part is allowed to change, so byte equality cannot be asked of it. Instead, single
  // sections of the old part are looked up in the new one.
  const std::string& styles = after.at("xl/styles.xml");
  const std::string& oldStyles = before.at("xl/styles.xml");
  for (const char* section : {"fills", "borders", "cellStyleXfs"}) {
    // The opening text has no ">" because the tag carries attributes. The piece compared therefore
    // runs from the tag, its attributes included, up to the closing tag, and an added fill or
    // border would break the match.
    const std::string open = std::string("<") + section, close = std::string("</") + section + ">";
    const std::string old =
        oldStyles.substr(oldStyles.find(open), oldStyles.find(close) - oldStyles.find(open));
    EXPECT_NE(styles.find(old), std::string::npos) << section << " changed";
  }
  // For cellXfs the piece starts at the first xf and not at the section's tag, because the tag's
  // count may change when the report adds styles. The old entries must still follow one another
  // unbroken, since cells refer to them by position.
  const std::string oldXfs =
      oldStyles.substr(oldStyles.find("<xf", oldStyles.find("<cellXfs")),
                       oldStyles.find("</cellXfs>") - oldStyles.find("<xf", oldStyles.find("<cellXfs")));
  EXPECT_NE(styles.find(oldXfs), std::string::npos) << "the existing cell styles keep their indexes";
  // First and last match are equal when there is one list, and also when there is none.
  EXPECT_EQ(styles.find("<numFmts"), styles.rfind("<numFmts")) << "one list of formats: " << styles;
  const std::string& workbook = after.at("xl/workbook.xml");
  EXPECT_NE(workbook.find("<definedName name=\"Amounts\">Clients!$C$2:$C$3</definedName>"),
            std::string::npos);

  auto reread = files.load(saved, false);
  // The report is second in the workbook although its part is sheet3.xml: the part number says
  // nothing about the sheet's position.
  EXPECT_EQ(SheetNames(*reread), (std::vector<std::string>{"Clients", "Delivery Report", "Hidden"}));
  EXPECT_EQ(Cells(reread->sheet(1)), clients);
  EXPECT_EQ(Cells(reread->sheet(3)), hidden);
  // The hidden state has to move with its sheet; left at position 2 it would hide the report
  // instead.
  EXPECT_TRUE(reread->sheet(3).hidden());
  EXPECT_FALSE(reread->sheet(2).hidden());
  EXPECT_EQ(reread->sheet(1).columnWidth(1), 24.0);
  const MemorySheet& report = reread->sheet(2);
  // The edited workbook in memory still holds the report at position 2 and supplies the expected
  // values and bold flags.
  book->sheet(2).forEachCell([&](const CellAddress& a, const CellView& cell) {
    EXPECT_EQ(report.value(a), cell.value) << CellAddressText(a);
    EXPECT_EQ(report.bold(a), cell.bold) << CellAddressText(a);
  });
  EXPECT_EQ(report.text({2, 3}), "3.25");
  EXPECT_TRUE(report.bold({1, 2}));
  EXPECT_EQ(report.value({1, 2}), CellValue::Text("Status & <note>"));
  // A leading "=" must survive as text, and the formula checked next must be empty.
  EXPECT_EQ(report.value({2, 2}), CellValue::Text("=not a formula")) << "a literal text stays a text";
  EXPECT_EQ(report.formula({2, 2}), "");
}

// Day numbers in the 1900 and 1904 date systems lie 1,462 days apart, so a date written in the
// wrong system would come back about four years off.
TEST(PackageKeepingSave, AddedSheetsAtTheEndAndInA1904Workbook) {
  TempDir dir;
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("openpyxl-1904.xlsx"), false);
  const auto mac = Cells(book->sheet(1));
  AddReport(*book, book->sheet(1));
  // Position 2 is already the report, so this sheet becomes the third and last. The order of the
  // two insertions matters.
  Sheet& second = book->addSheetAfter(book->sheet(2));
  second.setLiteralText({1, 1}, "later");
  book->sheet(3).setHidden(true);
  files.save(*book, dir / "mac.xlsx");

  auto reread = files.load(dir / "mac.xlsx", false);
  // Fatal on purpose, because the checks below reach for sheet 3.
  ASSERT_EQ(reread->sheetCount(), 3);
  EXPECT_EQ(Cells(reread->sheet(1)), mac);
  EXPECT_EQ(reread->sheet(2).value({2, 4}), CellValue::Date(At(2026, 12, 25, 9, 30)))
      << "a new sheet's dates are written in the workbook's date system";
  EXPECT_EQ(reread->sheet(3).value({1, 1}), CellValue::Text("later"));
  EXPECT_TRUE(reread->sheet(3).hidden());
  // The sheet that was already there is not rewritten; its part equals the source's byte for byte.
  EXPECT_EQ(Part(dir / "mac.xlsx", "xl/worksheets/sheet1.xml"),
            Part(FilesData("openpyxl-1904.xlsx"), "xl/worksheets/sheet1.xml"));
}

TEST(PackageKeepingSave, AFillRewritesOnlyTheChangedCellsOfASheet) {
  TempDir dir;
  const auto source = FilesData("openpyxl-styled.xlsx");
  const auto saved = dir / "filled.xlsx";
  DiskWorkbookFiles files;
  auto book = files.load(source, false);
  // The edits cover the different places a cell can be written: over an existing cell, at the end
  // of a row, in a new row between others, after the last row, and emptied. Addresses are row then
  // column, so {3, 3} is C3 and {2, 5} is E2.
  MemorySheet& clients = book->sheet(1);
  clients.setValue({3, 3}, CellValue::Number(8));  // a number replaced
  clients.setLiteralText({2, 5}, "wraps still");   // a styled text replaced
  clients.setLiteralText({1, 6}, "Sent");          // a new cell at a row's end
  clients.setBold({1, 6}, true);
  clients.setLiteralText({2, 6}, "0091987 ok");
  clients.setLiteralText({4, 1}, "between");          // a new row between rows
  clients.setValue({9, 2}, CellValue::Number(-1.5));  // a new row after the last
  clients.setValue({3, 5}, CellValue{});              // emptied
  files.save(*book, saved);

  const auto before = Parts(source);
  const auto after = Parts(saved);
  // Only the edited sheet and the styles may differ. If a part were missing, at() would throw and
  // fail the test.
  for (const auto& [name, bytes] : before) {
    if (name != "xl/worksheets/sheet1.xml" && name != "xl/styles.xml") {
      EXPECT_EQ(after.at(name), bytes) << name << " changed";
    }
  }
  const std::string& sheet = after.at("xl/worksheets/sheet1.xml");
  // The sheet part was rewritten here, so these pieces prove that what lies around the cells
  // survived. E2 keeps style 5 while its new text is stored inline in the cell.
  for (const char* feature : {"<mergeCell ref=\"A5:C5\"/>", "state=\"frozen\"", "<dataValidation ",
                              "width=\"24\"", "<legacyDrawing ", "<f>C2*2</f>", "r=\"A1\" s=\"1\"",
                              "<c r=\"E2\" s=\"5\" t=\"inlineStr\">", "<pageMargins "}) {
    EXPECT_NE(sheet.find(feature), std::string::npos) << feature;
  }

  auto reread = files.load(saved, false);
  // The edited workbook is the expectation, so this covers all the edits at once, including the
  // emptied E3.
  EXPECT_EQ(Cells(reread->sheet(1)), Cells(clients));
  EXPECT_EQ(Cells(reread->sheet(2)), Cells(book->sheet(2)));
  EXPECT_TRUE(reread->sheet(1).bold({1, 6}));
  EXPECT_TRUE(reread->sheet(2).hidden());
  EXPECT_EQ(reread->sheet(1).text({3, 3}), "8");
}

// The edits pile up on one workbook and the question is asked again after each step, so the order
// matters: the rename comes last because it is the step that ends the keeping of the package.
TEST(PackageKeepingSave, ThePlanNamesOnlyWhatIsReallyLost) {
  DiskWorkbookFiles files;
  const auto source = FilesData("openpyxl-features.xlsx");
  auto book = files.load(source, false);
  AddReport(*book, book->sheet(1));
  book->sheet(1).setLiteralText({2, 2}, "0091000");
  EXPECT_FALSE(files.unkeptFeaturesOf(*book, "/tmp/out.xlsx").any()) << "the package is kept";
  // The same workbook with another extension gives another answer: as .csv it loses its comments.
  EXPECT_TRUE(files.unkeptFeaturesOf(*book, "/tmp/out.csv").has(UnkeptFeature::Comments));
  book->sheet(1).setColumnWidth(2, 40);  // widths go into the sheet's own columns
  EXPECT_FALSE(files.unkeptFeaturesOf(*book, "/tmp/out.xlsx").any()) << "the package is kept";
  book->sheet(1).rename("Renamed");  // a renamed sheet is not rewritten in place
  // The answer after the rename names both comments and charts, which until then came along with
  // the package.
  const WorkbookFeatures lost = files.unkeptFeaturesOf(*book, "/tmp/out.xlsx");
  EXPECT_TRUE(lost.has(UnkeptFeature::Comments) && lost.has(UnkeptFeature::Charts));
}

TEST(PackageKeepingSave, NewSheetsJoinTheWorksheetNamesOfTheDocumentProperties) {
  TempDir dir;
  const auto path = dir / "excel.xlsx";
  // Works on a copy, because the test first changes the package and later saves over it.
  std::filesystem::copy_file(FilesData("openpyxl-styled.xlsx"), path);
  // The properties as Excel writes them: worksheet names first, then the named ranges.
  const std::string app =
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\"><HeadingPairs>"
      "<vt:vector size=\"4\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
      "<vt:variant><vt:i4>2</vt:i4></vt:variant><vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant>"
      "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts>"
      "<vt:vector size=\"3\" baseType=\"lpstr\"><vt:lpstr>Clients</vt:lpstr><vt:lpstr>Hidden</vt:lpstr>"
      "<vt:lpstr>Amounts</vt:lpstr></vt:vector></TitlesOfParts></Properties>";
  zip_t* z = zip_open(path.string().c_str(), 0, nullptr);
  ASSERT_NE(z, nullptr);
  // The last argument 0 leaves the buffer with the caller. libzip reads it only when the archive
  // is closed, so app has to live until zip_close.
  zip_source_t* src = zip_source_buffer(z, app.data(), app.size(), 0);
  // The flag replaces an entry that already has this name instead of failing on it; a negative
  // result would mean an error.
  ASSERT_GE(zip_file_add(z, "docProps/app.xml", src, ZIP_FL_OVERWRITE), 0);
  // Closing is what writes the change to disk, so it must come before the load below.
  ASSERT_EQ(zip_close(z), 0);

  DiskWorkbookFiles files;
  auto book = files.load(path, false);
  AddReport(*book, book->sheet(1));
  // The target is the very package the workbook was loaded from.
  files.save(*book, path);
  const std::string saved = Part(path, "docProps/app.xml");
  // The worksheet count went from 2 to 3, and the heading for the named ranges still follows it.
  EXPECT_NE(saved.find("<vt:i4>3</vt:i4></vt:variant><vt:variant><vt:lpstr>Named Ranges"), std::string::npos)
      << saved;
  // The title list grew from 3 to 4. The new name goes behind the last worksheet name and before
  // the named range; put at the very end it would be counted as a range. Its place here does not
  // follow its second position in the workbook.
  EXPECT_NE(saved.find("<vt:vector size=\"4\" baseType=\"lpstr\"><vt:lpstr>Clients</vt:lpstr><vt:lpstr>"
                       "Hidden</vt:lpstr><vt:lpstr>Delivery Report</vt:lpstr><vt:lpstr>Amounts</vt:lpstr>"),
            std::string::npos)
      << saved;
  EXPECT_EQ(files.load(path, false)->sheetCount(), 3);
}

TEST(PackageKeepingSave, AFillInALibreOfficeWorkbookKeepsItsSharedStringsAndFormulas) {
  TempDir dir;
  DiskWorkbookFiles files;
  const auto source = FilesData("libreoffice-book.xlsx");
  auto book = files.load(source, false);
  MemorySheet& clients = book->sheet(1);
  // The first free column to the right of the data. It is worked out before the edits, which widen
  // the used range.
  const int status = clients.usedRange()->last.column + 1;
  clients.setLiteralText({1, status}, "Status");
  clients.setLiteralText({2, status}, "Delivered");
  clients.setLiteralText({3, 1}, "Acme & Co");  // a shared string replaced
  files.save(*book, dir / "filled.xlsx");

  // The replaced text in A3 leaves the shared string table alone, since other cells may refer to
  // the same entry.
  EXPECT_EQ(Part(dir / "filled.xlsx", "xl/sharedStrings.xml"), Part(source, "xl/sharedStrings.xml"));
  auto reread = files.load(dir / "filled.xlsx", false);
  // Fatal, because the loop below uses the same index in both workbooks.
  ASSERT_EQ(SheetNames(*reread), SheetNames(*book));
  for (int i = 1; i <= book->sheetCount(); ++i) {
    EXPECT_EQ(Cells(reread->sheet(i)), Cells(book->sheet(i))) << book->sheet(i).name();
  }
}

TEST(PackageKeepingSave, AnUnchangedWorkbookIsCopiedAsItIs) {
  TempDir dir;
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("openpyxl-styled.xlsx"), false);
  files.save(*book, dir / "copy.xlsx");
  // Comparing the whole maps rules out added, dropped and changed parts alike, even the styles and
  // the workbook part.
  EXPECT_EQ(Parts(dir / "copy.xlsx"), Parts(FilesData("openpyxl-styled.xlsx")));
}

}  // namespace
}  // namespace vlrs

namespace vlrs {
namespace {

// Workbooks LibreOffice wrote, a delivery report added after their first sheet and saved: every
// original cell keeps its value, format, look and formula; the hidden sheet stays hidden; a package
// keeps what the model does not hold, and its parts the report does not need stay byte for byte.
// Every cell of `before` comes back as it was. A new package's writer keeps numbers to 16
// significant digits, below what any cell shows, and has no error form: an error comes as its text.
void ExpectSameCells(const std::map<std::pair<int, int>, CellData>& after,
                     const std::map<std::pair<int, int>, CellData>& before, bool newPackage) {
  // Together with the lookup of each old cell below, equal sizes rule out extra cells.
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [at, cell] : before) {
    const std::string name = CellAddressText({at.first, at.second});
    const auto back = after.find(at);
    if (back == after.end()) {
      ADD_FAILURE() << name << " was lost";
      continue;
    }
    // Both sides are copied so that the differences a new package is allowed can be evened out
    // before the exact comparison at the end.
    CellData same = back->second;
    CellData expected = cell;
    // The expectation becomes the error's text as a plain text value, since that is the form in
    // which it comes back.
    if (newPackage && cell.value.kind() == CellValue::Kind::Error) {
      expected.value = CellValue::Text(cell.value.error().text);
    }
    if (newPackage && same.value.kind() == CellValue::Kind::Number &&
        cell.value.kind() == CellValue::Kind::Number) {
      // The tolerance is relative: for 1,000 it is 1e-12, and for 0 it is 0, so a zero must come
      // back exactly.
      EXPECT_NEAR(same.value.number(), cell.value.number(), std::abs(cell.value.number()) * 1e-15) << name;
      // Once the number is close enough it is replaced by the original, so the last comparison
      // still checks the rest of the cell exactly.
      same.value = cell.value;
    }
    EXPECT_EQ(same, expected) << name;
  }
}

// The empty touched set doubles as a switch: it selects the looser cell comparison and skips the
// checks on parts.
struct KeptCase {
  const char* fixture;
  std::set<std::string> touched;  // parts the report may change; empty: written as a new package
  std::map<std::string, std::vector<std::string>> features;  // part -> what it still holds
};

TEST(PackageKeepingSave, LibreOfficeWorkbooksKeepEveryCellAndFeatureThroughAReport) {
  // The source has three sheets, so the report is written as sheet4.xml although it is the second
  // sheet. The .xls case has no parts to keep.
  const KeptCase cases[] = {
      {"libreoffice-shown/shown.xlsx",
       {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
        "docProps/app.xml", "xl/worksheets/sheet4.xml"},
       {{"xl/worksheets/sheet1.xml",
         {"state=\"frozen\"", "<dataValidation ", "sqref=\"B2:B5\"", "<legacyDrawing ", "width=\"17.86\"",
          "<f aca=\"false\">B2*2</f>"}},
        {"xl/worksheets/sheet2.xml", {"<mergeCell ref=\"A1:C1\"/>", "<drawing "}},
        {"xl/workbook.xml",
         {"state=\"hidden\"", ">Clients!$B$2:$B$5</definedName>", "name=\"Delivery Report\""}},
        {"xl/comments1.xml", {"recipient"}},
        {"xl/charts/chart1.xml", {"Clients!$B$2:$B$5"}}}},
      {"libreoffice-shown/shown.xls", {}, {}},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    LoadedFixture loaded(c.fixture, "saved.xlsx");
    // The names bind to the struct's members in their declared order and by reference, so loaded
    // has to stay alive as long as they are used.
    auto& [dir, source, saved, files, book] = loaded;
    std::vector<std::map<std::pair<int, int>, CellData>> before;
    // The list counts from 0 and sheets from 1, so before[0] is sheet 1. After the insertion,
    // before[1] is compared with sheet 3 and before[2] with sheet 4.
    for (int i = 1; i <= book->sheetCount(); ++i) before.push_back(Cells(book->sheet(i)));
    const double width = *book->sheet(1).columnWidth(2);
    AddReport(*book, book->sheet(1));
    files.save(*book, saved);

    auto reread = files.load(saved, false);
    ASSERT_EQ(SheetNames(*reread),
              (std::vector<std::string>{"Clients", "Delivery Report", "Look", "Hidden"}));
    const bool newPackage = c.touched.empty();
    ExpectSameCells(Cells(reread->sheet(1)), before[0], newPackage);
    ExpectSameCells(Cells(reread->sheet(3)), before[1], newPackage);
    ExpectSameCells(Cells(reread->sheet(4)), before[2], newPackage);
    EXPECT_TRUE(reread->sheet(4).hidden());
    EXPECT_TRUE(reread->sheet(3).italic({2, 1}));
    // A width may come back slightly rounded; up to 1/7, about 0.14, is accepted.
    EXPECT_NEAR(*reread->sheet(1).columnWidth(2), width, 1.0 / 7);
    // An .xls source is no zip archive, so Parts could not read it; the checks below apply only to
    // a kept package.
    if (c.touched.empty()) continue;

    const auto partsAfter = Parts(saved);
    ExpectOnlyTouched(Parts(source), partsAfter, c.touched);
    for (const auto& [part, features] : c.features) {
      for (const std::string& feature : features) {
        EXPECT_NE(partsAfter.at(part).find(feature), std::string::npos) << part << ": " << feature;
      }
    }
  }
}

}  // namespace
}  // namespace vlrs

namespace vlrs {
namespace {

// The n-th (0-based) element `tag` inside the section `section` of a part.
std::string NthElement(const std::string& xml, const std::string& section, const std::string& tag,
                       std::size_t n) {
  // A plain text search, not an XML parser. It starts at the section's tag and steps from one
  // match to the next. It does not stop where the section ends, so n must be smaller than the
  // number of such elements in the section.
  std::size_t at = xml.find("<" + section);
  for (std::size_t i = 0; i <= n && at != std::string::npos; ++i) {
    at = xml.find("<" + tag, at + 1);
    // The character after the name must end it; otherwise a longer name that begins the same way
    // would count. Looking for "font", a match on "<fonts" has an "s" there and is passed over.
    while (at != std::string::npos && xml[at + tag.size() + 1] != ' ' && xml[at + tag.size() + 1] != '>' &&
           xml[at + tag.size() + 1] != '/') {
      at = xml.find("<" + tag, at + 1);
    }
  }
  // An empty result means that the section or the n-th element was not found.
  if (at == std::string::npos) return {};
  const std::size_t close = xml.find("</" + tag + ">", at);
  const std::size_t end = xml.find("/>", at);
  return xml.substr(at,
                    std::min(close == std::string::npos ? end + 2 : close + tag.size() + 3, end + 2) - at);
}

// The style index a cell of a sheet part names.
std::size_t StyleOf(const std::string& sheet, const std::string& cell) {
  // The closing quote is part of the search, so B1 does not match B10.
  const std::size_t at = sheet.find("<c r=\"" + cell + "\"");
  // The search runs on from the cell, so the cell must exist and have a style of its own; without
  // one, the next cell's style would be found.
  const std::size_t s = sheet.find(" s=\"", at);
  // The 4 skips the space, the s, the equals sign and the quote. stoul stops at the closing quote,
  // so s="12" gives 12.
  return std::stoul(sheet.substr(s + 4));
}

// One edit of a package-kept workbook, saved and read back.
struct Edited {
  // The paths are copies, but the two workbooks are references, so an Edited is valid only while
  // the loop below holds both.
  std::filesystem::path source, saved;
  const MemoryWorkbook& book;    // as edited
  const MemoryWorkbook& reread;  // the saved file loaded again
};

// edit runs on the freshly loaded workbook; check runs last, after the saved file has been read
// back and compared cell by cell.
struct EditCase {
  const char* what;
  const char* fixture;
  std::function<void(MemoryWorkbook&)> edit;
  std::function<void(const Edited&)> check;  // beyond: nothing is planned lost, every cell comes back
};

TEST(PackageKeepingSave, AnEditChangesOnlyWhatItTouchesAndKeepsEveryCell) {
  const EditCase cases[] = {
      {"a cell whose look changed keeps its fill, border and font colour", "openpyxl-styled.xlsx",
       [](MemoryWorkbook& book) {
         // Each edit changes one trait of a cell that also has others, such as a fill or a border.
         // The new style must be derived from the cell's old one, or those would vanish.
         MemorySheet& sheet = book.sheet(1);
         sheet.setBold({1, 2}, true);             // B1: a fill
         sheet.setNumberFormat({2, 2}, "0.000");  // B2: a border
         sheet.setBold({1, 1}, false);            // A1: a bold red font
       },
       [](const Edited& e) {
         // Follows the references through the package: the cell names a style index, and that
         // index picks an xf element in the styles part.
         const std::string part = Part(e.saved, "xl/worksheets/sheet1.xml");
         const std::string styles = Part(e.saved, "xl/styles.xml");
         const std::string b1 = NthElement(styles, "cellXfs", "xf", StyleOf(part, "B1"));
         const std::string b2 = NthElement(styles, "cellXfs", "xf", StyleOf(part, "B2"));
         const std::string a1 = NthElement(styles, "cellXfs", "xf", StyleOf(part, "A1"));
         EXPECT_NE(b1.find("fillId=\"2\""), std::string::npos) << b1;
         EXPECT_NE(b2.find("borderId=\"1\""), std::string::npos) << b2;
         // The 8 is the length of the searched text up to the number. The style names its font by
         // a position counted from 0, which is how NthElement counts too.
         const std::size_t font = std::stoul(a1.substr(a1.find("fontId=\"") + 8));
         const std::string a1Font = NthElement(styles, "fonts", "font", font);
         EXPECT_NE(a1Font.find("FFFF0000"), std::string::npos) << a1Font;
         EXPECT_EQ(a1Font.find("<b"), std::string::npos) << a1Font;

         EXPECT_TRUE(e.reread.sheet(1).bold({1, 2}));
         EXPECT_EQ(e.reread.sheet(1).numberFormat({2, 2}), "0.000");
         EXPECT_FALSE(e.reread.sheet(1).bold({1, 1}));
       }},
      // Widths set on a sheet of the source go into its own <cols>; its other elements stay.
      {"changed column widths go into the sheet's own columns", "libreoffice-shown/shown.xlsx",
       [](MemoryWorkbook& book) {
         // Covers four situations: a column with its own entry, one inside a shared range, one
         // with no entry, and a sheet with no list at all. The true passed for column 5 also hides
         // it.
         book.sheet(1).setColumnWidth(2, 25.5);     // has a <col> of its own
         book.sheet(1).setColumnWidth(5, 8, true);  // inside the range D:F
         book.sheet(1).setColumnWidth(8, 11);       // has none
         book.sheet(2).setColumnWidth(1, 30);       // a sheet without <cols>
       },
       [](const Edited& e) {
         const std::string clients = Part(e.saved, "xl/worksheets/sheet1.xml");
         const std::string look = Part(e.saved, "xl/worksheets/sheet2.xml");
         EXPECT_NE(clients.find("width=\"25.5\""), std::string::npos);
         EXPECT_NE(clients.find("style=\"0\""), std::string::npos) << "the column keeps its other attributes";
         // The old width must be gone, so the entry was changed and not joined by a second one for
         // the same column.
         EXPECT_EQ(clients.find("width=\"17.86\""), std::string::npos);
         EXPECT_NE(
             look.find("<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\" hidden=\"0\"/></cols>"),
             std::string::npos)
             << look;
         // The worksheet format fixes the order of its elements, and the column list has to stand
         // before the cell data.
         EXPECT_LT(look.find("<cols>"), look.find("<sheetData"));
         for (const char* kept : {"state=\"frozen\"", "<dataValidation ", "<legacyDrawing "}) {
           EXPECT_NE(clients.find(kept), std::string::npos) << kept;
         }
         EXPECT_EQ(Part(e.saved, "xl/worksheets/sheet3.xml"), Part(e.source, "xl/worksheets/sheet3.xml"));

         const MemorySheet& back = e.reread.sheet(1);
         EXPECT_EQ(back.columnWidth(2), 25.5);
         EXPECT_EQ(back.columnWidth(5), 8.0);
         // Changing E splits the range D:F. D and F on either side must keep the old width, and F
         // must not take over the hidden state given to E.
         EXPECT_EQ(back.columnWidth(4), e.book.sheet(1).columnWidth(4)) << "the range keeps its width";
         EXPECT_EQ(back.columnWidth(6), e.book.sheet(1).columnWidth(6));
         EXPECT_FALSE(back.columnHidden(6));
         EXPECT_EQ(back.columnWidth(8), 11.0);
         EXPECT_TRUE(back.columnHidden(5));
         EXPECT_EQ(e.reread.sheet(2).columnWidth(1), 30.0);
       }},
      // A sheet hidden and another shown: their states change in the workbook part, nothing else.
      {"hiding and showing sheets changes only their states", "libreoffice-shown/shown.xlsx",
       [](MemoryWorkbook& book) {
         // Swaps the states of sheets 2 and 3 and leaves sheet 1 visible.
         book.sheet(2).setHidden(true);
         book.sheet(3).setHidden(false);
       },
       [](const Edited& e) {
         // Visibility is stored in the workbook part, so neither a sheet part nor the styles may
         // change.
         ExpectOnlyTouched(Parts(e.source), Parts(e.saved), {"xl/workbook.xml"});
         EXPECT_FALSE(e.reread.sheet(1).hidden());
         EXPECT_TRUE(e.reread.sheet(2).hidden());
         EXPECT_FALSE(e.reread.sheet(3).hidden());
         EXPECT_NE(Part(e.saved, "xl/workbook.xml").find(">Clients!$B$2:$B$5</definedName>"),
                   std::string::npos);
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedFixture loaded(c.fixture, "edited.xlsx");
    auto& [dir, source, saved, files, book] = loaded;
    c.edit(*book);
    // Asked after the edit and before the save, so the answer covers these changes; none of them
    // may cost the workbook a feature.
    EXPECT_FALSE(files.unkeptFeaturesOf(*book, saved).any());
    files.save(*book, saved);

    auto reread = files.load(saved, false);
    ASSERT_EQ(SheetNames(*reread), SheetNames(*book));
    for (int i = 1; i <= book->sheetCount(); ++i) {
      // Compared with the edited workbook and not with the source, so this proves both that the
      // edits arrived and that all other cells stayed.
      EXPECT_EQ(Cells(reread->sheet(i)), Cells(book->sheet(i))) << book->sheet(i).name();
    }
    // Comes last because it refers to both workbooks, which live until the end of this round of
    // the loop.
    c.check({source, saved, *book, *reread});
  }
}

}  // namespace
}  // namespace vlrs
