// Read a workbook another program made, save it, read it again: the same sheets, values, texts, bold
// and formulas. And the save paths that must never lose a file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/workbook_files_disk.h"
#include "platform/workbook_save_plan.h"
#include "unit/files/files_test_support.h"
#include "unit/files/xls_test_writer.h"

namespace vlrs {
namespace {

// All that a round trip must keep of one cell. The defaulted comparison covers every member, so a
// member added here is at once compared in each test that uses Cells.
struct Shown {
  CellValue value;
  std::string text;
  bool bold;
  std::string formula;
  bool italic = false;
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages, which would
// otherwise show the raw bytes of the struct.
void PrintTo(const Shown& s, std::ostream* os) {
  PrintTo(s.value, os);
  *os << " \"" << s.text << "\"" << (s.bold ? " bold" : "") << (s.italic ? " italic" : "")
      << (s.formula.empty() ? "" : " " + s.formula);
}

// Takes a snapshot of a sheet, keyed by row and column, so two sheets can be compared whatever
// order they list their cells in. The formula is copied into a string, so the snapshot does not
// depend on the sheet afterwards.
std::map<std::pair<int, int>, Shown> Cells(MemorySheet& sheet) {
  std::map<std::pair<int, int>, Shown> out;
  sheet.forEachCell([&](const CellAddress& a, const CellView& c) {
    out[{a.row, a.column}] = Shown{c.value, sheet.text(a), c.bold, std::string(c.formula), c.italic};
  });
  return out;
}

std::vector<std::string> SheetNames(MemoryWorkbook& book) {
  std::vector<std::string> names;
  for (int i = 1; i <= book.sheetCount(); ++i) names.push_back(book.sheet(i).name());
  return names;
}

// Binary mode keeps line ends as they are, since the tests compare whole files byte for byte. A
// file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The parameter is a file path relative to the test data folder.
class RoundTrip : public testing::TestWithParam<const char*> {};

// The target is always .xlsx, whatever the source was. Loading the source read-only does not
// prevent this, because the save goes to another file.
TEST_P(RoundTrip, KeepsSheetsValuesTextsBoldAndFormulas) {
  TempDir dir;
  DiskWorkbookFiles files;
  auto original = files.load(FilesData(GetParam()), true);
  const auto saved = dir / "saved.xlsx";
  files.save(*original, saved);
  auto again = files.load(saved, false);

  // Fatal on purpose: the loops below pair the sheets by number, which makes sense only when both
  // lists are equal.
  ASSERT_EQ(SheetNames(*again), SheetNames(*original));
  for (int i = 1; i <= original->sheetCount(); ++i) {
    EXPECT_EQ(again->sheet(i).hidden(), original->sheet(i).hidden()) << original->sheet(i).name();
  }
  EXPECT_EQ(again->activeSheet()->name(), original->activeSheet()->name());
  for (int i = 1; i <= original->sheetCount(); ++i) {
    // A package saved as it came keeps its errors. A new package holds an error as its text (the
    // writer has no error form); a formula's cached error comes back when the file recalculates.
    // An .xls file's formulas come as their results.
    const bool newPackage = std::filesystem::path(GetParam()).extension() != ".xlsx";
    auto before = Cells(original->sheet(i));
    const auto after = Cells(again->sheet(i));
    // Turns the expectation into what a new package can hold: an error value #DIV/0! from the .xls
    // file is expected back as the text "#DIV/0!". Text, bold and formula are still compared
    // unchanged.
    for (auto& [at, cell] : before) {
      if (newPackage && cell.value.kind() == CellValue::Kind::Error) {
        cell.value = CellValue::Text(cell.value.error().text);
      }
    }
    for (const auto& [at, cell] : before) {
      const auto back = after.find(at);
      // A lost cell is reported and the loop goes on, so one run lists all of them.
      if (back == after.end()) {
        ADD_FAILURE() << "sheet " << original->sheet(i).name() << " lost "
                      << CellAddressText({at.first, at.second});
      } else if (newPackage && cell.value.kind() == CellValue::Kind::Number &&
                 back->second.value.kind() == CellValue::Kind::Number) {
        // The new package's writer keeps 16 significant digits, below what any cell shows.
        Shown same = back->second;
        // The tolerance is relative: for 919876543210 it is about 0.0009. For 0 it is zero, so a
        // zero must come back exactly.
        EXPECT_NEAR(same.value.number(), cell.value.number(), std::abs(cell.value.number()) * 1e-15)
            << CellAddressText({at.first, at.second});
        // The number has been judged already, so the original is put in its place. The comparison
        // that follows is then exact for the text, bold, italic and formula.
        same.value = cell.value;
        EXPECT_EQ(same, cell) << "sheet " << original->sheet(i).name() << " "
                              << CellAddressText({at.first, at.second});
      } else {
        // Everything else must be equal in full, including numbers from an .xlsx source and dates
        // from any source.
        EXPECT_EQ(back->second, cell)
            << "sheet " << original->sheet(i).name() << " " << CellAddressText({at.first, at.second});
      }
    }
    // The loop above walks only the original cells. This count catches cells that the save added.
    EXPECT_EQ(after.size(), before.size()) << "sheet " << original->sheet(i).name();
    // Widths come back to the pixel: the file format counts them in sevenths of a character.
    const auto& widthsBefore = original->sheet(i).columnLooks();
    const auto& widthsAfter = again->sheet(i).columnLooks();
    // Checked first because at() below throws for a column that is absent.
    ASSERT_EQ(widthsAfter.size(), widthsBefore.size()) << "sheet " << original->sheet(i).name();
    for (const auto& [column, look] : widthsBefore) {
      const auto& back = widthsAfter.at(column);
      EXPECT_NEAR(back.width, look.width, 1.0 / 7) << "column " << column;
      EXPECT_EQ(back.hidden, look.hidden) << "column " << column;
    }
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"saved.xlsx"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(PeerFiles, RoundTrip,
                         testing::Values("libreoffice-book.xlsx", "libreoffice-1904.xlsx",
                                         "openpyxl-features.xlsx", "openpyxl-serials.xlsx",
                                         "handmade-package.xlsx", "libreoffice-book.xls", "phones.csv",
                                         "libreoffice-shown/shown.xlsx", "libreoffice-shown/shown.xls"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in test names,
                           // so libreoffice-shown/shown.xls becomes libreoffice_shown_shown_xls.
                           // Keeping the extension in the name matters, as two files differ in
                           // nothing else and names must be unique.
                           std::string name;
                           for (const char* p = info.param; *p; ++p) {
                             // std::isalnum is undefined for negative values, which a plain char
                             // may have, hence the cast.
                             name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                           }
                           return name;
                         });

// Workbooks that count days from 1904: read, saved (the writer counts from 1900), read again, every
// date is the same moment, and a new sheet added before the save changes nothing.
TEST(RoundTrip, DatesOf1904WorkbooksKeepTheirMoments) {
  TempDir dir;
  xlstest::XlsBook mac;
  mac.globals = xlstest::Rec(0x0022, xlstest::Le16(1));
  mac.xfs = {{0, 14}, {0, 22}};
  // The two stored numbers are 0 and 41274.5. Counted from 1904 they are 1 January 1904 and noon
  // on 1 January 2017: 113 years of 365 days plus 29 leap days make 41274. The writer's helper
  // counts rows and columns from 0, so these cells are read back as {1, 1} and {2, 1}.
  mac.sheets[0].records = xlstest::Rec(0x0203, xlstest::CellAt(0, 0, 1) + xlstest::F64(0)) +
                          xlstest::Rec(0x0203, xlstest::CellAt(1, 0, 2) + xlstest::F64(41274 + 0.5));
  const auto xls = dir.write("mac.xls", xlstest::XlsFile(mac));
  for (const std::filesystem::path& source :
       {FilesData("openpyxl-1904.xlsx"), FilesData("libreoffice-1904.xlsx"), xls}) {
    DiskWorkbookFiles files;
    auto original = files.load(source, true);
    // Adding a sheet changes the workbook before the save, and the dates on sheet 1 must not move
    // because of it.
    original->addSheetAfter(original->sheet(1)).rename("Delivery Report");
    const auto saved = dir / "saved.xlsx";
    files.save(*original, saved);
    auto again = files.load(saved, false);
    // Counts the cells compared. Without the check after the loop, a source whose dates were read
    // as plain numbers would pass with nothing compared.
    std::size_t dates = 0;
    original->sheet(1).forEachCell([&](const CellAddress& a, const CellView& c) {
      if (c.value.kind() != CellValue::Kind::DateTime) return;
      ++dates;
      EXPECT_EQ(again->sheet(1).value(a), c.value) << source.filename() << " " << CellAddressText(a);
    });
    EXPECT_GE(dates, 2u) << source.filename();
  }
  // The loop only compares a workbook with its own saved copy, so a wrong starting day in the
  // reader could go unnoticed. These fixed dates rule that out.
  DiskWorkbookFiles files;
  auto book = files.load(xls, true);
  EXPECT_EQ(book->sheet(1).value({1, 1}), CellValue::Date(At(1904, 1, 1)));
  EXPECT_EQ(book->sheet(1).value({2, 1}), CellValue::Date(At(2017, 1, 1, 12)));
}

// Builds a workbook in memory with no source file, so the save has to write the whole package from
// the model alone.
TEST(RoundTrip, NewSheetsAndEveryKindOfCellAreSaveable) {
  TempDir dir;
  DiskWorkbookFiles files;
  MemoryWorkbook book("Book1.xlsx", 1);
  MemorySheet& first = book.sheet(1);
  MemorySheet& report = book.addSheetAfter(first);
  report.rename("Delivery Report");
  report.setLiteralText({1, 1}, "Mobile");
  report.setBold({1, 1}, true);
  report.setLiteralText({2, 1}, "0091987654");
  // Must come back as text with an empty formula, although it begins with an equals sign.
  report.setLiteralText({2, 2}, "=not a formula");
  report.setValue({2, 3}, CellValue::Number(1234.5));
  report.setNumberFormat({2, 3}, "#,##0.00");
  // No number format is set for the dates, so the texts checked below are the default ones for a
  // full moment and for a bare time.
  report.setValue({2, 4}, CellValue::Date(At(2026, 12, 18, 13, 5, 30)));
  report.setValue({2, 5}, CellValue::Date(At(1899, 12, 30, 6, 30)));
  report.setValue({2, 6}, CellValue::Boolean(true));
  // This day lies before the false 29 February 1900, where the serial number needs its one-day
  // correction when written and again when read.
  report.setValue({2, 7}, CellValue::Date(At(1900, 1, 1)));
  // The result is stored along with the formula: C2 is 1234.5, so C2*2 gives 2469. It must come
  // back as the cell's value.
  report.setFormula({3, 3}, "=C2*2", CellValue::Number(2469));
  report.setFormula({3, 4}, "=\"a\"&\"b\"", CellValue::Text("ab"));
  report.setValue({3, 300}, CellValue::Number(300));  // beyond "IV"
  CellData slanted;
  slanted.value = CellValue::Text("slanted");
  slanted.bold = true;
  slanted.italic = true;
  report.putCell({4, 1}, slanted);
  report.setColumnWidth(2, 25.5);
  report.setColumnWidth(3, 9.140625, true);
  const auto path = dir / "Book1.xlsx";
  files.save(book, path);

  auto again = files.load(path, false);
  ASSERT_EQ(SheetNames(*again), (std::vector<std::string>{"Sheet1", "Delivery Report"}));
  // Nothing here activates a sheet, so this also shows that addSheetAfter makes the new sheet the
  // active one.
  EXPECT_EQ(again->activeSheet()->name(), "Delivery Report");
  EXPECT_EQ(Cells(again->sheet(2)), Cells(report));
  // Cells formats both sides with the same code, so a formatting mistake would match itself. The
  // literal texts here pin the result.
  EXPECT_EQ(again->sheet(2).text({2, 3}), "1,234.50");
  EXPECT_EQ(again->sheet(2).text({2, 4}), "12/18/2026 1:05:30 PM");
  EXPECT_EQ(again->sheet(2).text({2, 5}), "6:30:00 AM");
  EXPECT_TRUE(again->sheet(2).italic({4, 1}));
  // A missing width becomes 0 and fails the check instead of being dereferenced. 1/7 is one step
  // of the file's width unit.
  EXPECT_NEAR(again->sheet(2).columnWidth(2).value_or(0), 25.5, 1.0 / 7);
  EXPECT_TRUE(again->sheet(2).columnHidden(3));
  EXPECT_FALSE(again->sheet(2).columnHidden(2));
}

TEST(Saving, ReadOnlyWorkbookRefusesItsOwnFile) {
  TempDir dir;
  std::filesystem::copy_file(FilesData("libreoffice-book.xlsx"), dir / "source.xlsx");
  const std::string before = Slurp(dir / "source.xlsx");
  DiskWorkbookFiles files;
  auto book = files.load(dir / "source.xlsx", true);
  try {
    // The extra "." spells the same file differently, so comparing the paths as plain strings
    // would miss that it is the workbook's own source.
    files.save(*book, dir / "." / "source.xlsx");
    FAIL() << "saved over a read-only workbook's file";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(
        e.description(),
        "\"source.xlsx\" cannot be saved: the workbook was opened read-only; save it under another name.");
  }
  EXPECT_EQ(Slurp(dir / "source.xlsx"), before);
  // Read-only protects the source file, not the workbook: under another name the save goes
  // through.
  files.save(*book, dir / "copy.xlsx");
  EXPECT_TRUE(std::filesystem::exists(dir / "copy.xlsx"));
}

// Files of type .xls can be read but not written. The final check shows that neither refusal
// leaves anything in the folder.
TEST(Saving, UnknownFormatsAndMissingFoldersAreClearErrors) {
  TempDir dir;
  DiskWorkbookFiles files;
  MemoryWorkbook book("Book1", 1);
  try {
    files.save(book, dir / "Book1.xls");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(),
              "\"Book1.xls\" cannot be saved: workbooks can be saved as .xlsx or .csv only.");
  }
  try {
    files.save(book, dir / "no-such-folder" / "Book1.xlsx");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.description(), "\"Book1.xlsx\" cannot be saved: its folder does not exist.");
  }
  EXPECT_TRUE(dir.names().empty());
}

TEST(Saving, AFailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  std::filesystem::copy_file(FilesData("libreoffice-book.xlsx"), dir / "book.xlsx");
  const std::string before = Slurp(dir / "book.xlsx");
  DiskWorkbookFiles files;
  auto book = files.load(dir / "book.xlsx", false);
  // 40,000 characters is over the 32,767 a cell can hold, so the save must fail, and the message
  // must name the cell, {9, 1} being A9.
  book->sheet(1).setLiteralText({9, 1}, std::string(40000, 'x'));
  try {
    files.save(*book, dir / "book.xlsx");
    FAIL() << "a text beyond the cell limit was written";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(
        e.description(),
        "\"book.xlsx\" cannot be saved: cell A9 of sheet \"Clients\" holds more than 32,767 characters.");
  }
  EXPECT_EQ(Slurp(dir / "book.xlsx"), before);
  // The failed attempt leaves no temporary file either.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"book.xlsx"});
}

// Walks through the whole exchange: plan, question, answer, new plan, save. A plan belongs to the
// request it was made from, so PlanSave runs again whenever the target changes.
TEST(Saving, ThePlanKeepsThePreviousVersionAndForgetsWhatWasLost) {
  TempDir dir;
  const auto path = dir / "report.xlsx";
  std::filesystem::copy_file(FilesData("openpyxl-features.xlsx"), path);
  const std::string before = Slurp(path);
  DiskWorkbookFiles files;
  auto book = files.load(path, false);
  book->sheet(1).setLiteralText({2, 2}, "0091000");

  SaveRequest request;
  // Source and target are the same file, and the file has features the model does not keep. That
  // combination makes the plan ask first.
  request.source = book->path();
  request.target = path;
  request.unkept = files.unkeptFeaturesOf(path);
  request.sheetCount = book->sheetCount();
  // PlanSave is told through this function which files exist; here it looks at the real folder.
  const FileExists exists = [](const std::filesystem::path& p) { return std::filesystem::exists(p); };
  SavePlan plan = PlanSave(request, exists);
  ASSERT_EQ(plan.decision, SaveDecision::AskFirst);
  EXPECT_NE(plan.message.find("charts, comments, merged cells, chart sheets"), std::string::npos)
      << plan.message;
  EXPECT_EQ(plan.suggested, dir / "report (2).xlsx");

  // The user keeps the default answer: a new file, the old one untouched.
  const SaveAnswer keep = InterpretSaveAnswer(plan, plan.suggested.filename().string());
  ASSERT_EQ(keep.kind, SaveAnswerKind::SaveElsewhere);
  request.target = keep.target;
  RunSavePlan(PlanSave(request, exists), *book, files);
  EXPECT_EQ(Slurp(path), before);
  EXPECT_EQ(files.load(keep.target, false)->sheet(1).value({2, 2}), CellValue::Text("0091000"));

  // Then replaces the original on purpose: the previous version is kept beside it.
  request.target = path;
  // Planned afresh, because the target is the original again and "report (2).xlsx" now exists.
  plan = PlanSave(request, exists);
  ASSERT_EQ(InterpretSaveAnswer(plan, std::string("report.xlsx")).kind, SaveAnswerKind::Replace);
  RunSavePlan(plan, *book, files);
  // The backup must hold the original bytes, not a re-saved copy.
  EXPECT_EQ(Slurp(dir / "report.bak.xlsx"), before);
  EXPECT_EQ(files.load(path, false)->sheet(1).value({2, 2}), CellValue::Text("0091000"));
  EXPECT_TRUE(files.unkeptFeaturesOf(path).has(UnkeptFeature::Charts))
      << "the save kept the package's charts";
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"report (2).xlsx", "report.bak.xlsx", "report.xlsx"}));
}

// The upper-case extension must be recognised as CSV as well.
TEST(Saving, CsvWritesTheActiveSheet) {
  TempDir dir;
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("libreoffice-book.xlsx"), true);
  // The second sheet is made active so that writing simply the first one would fail.
  book->activate(book->sheet(2));
  files.save(*book, dir / "numbers.CSV");
  // Long numbers are written in full, not as the cell shows them: 123456789012 rather than
  // 1.23457E+11. A8 keeps its separators and is therefore quoted. The byte order mark has its own
  // string literal, because the digits after it would otherwise be read as part of the last hex
  // escape.
  EXPECT_EQ(Slurp(dir / "numbers.CSV"),
            "\xEF\xBB\xBF"
            "1234567890\r\n12345678901\r\n123456789012\r\n-1234567890\r\n0.333333333333333\r\n"
            "0.0001\r\n1E+20\r\n\"1,234,567\"\r\n");
}

}  // namespace
}  // namespace vlrs
