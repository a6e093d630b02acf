// Every bad input ends in one clear error naming the file, never a crash and never unbounded memory.
#include <gtest/gtest.h>

#include <string>

#include "base/runtime_error.h"
#include "platform/workbook_files_disk.h"
#include "unit/files/files_test_support.h"
#include "unit/files/xls_test_writer.h"

namespace vlrs {
namespace {

// The name is relative to the bad/ fixture directory, and the error text repeats it without that
// directory.
struct BadFile {
  const char* file;
  const char* error;  // the whole description
};

// GoogleTest finds this function by argument-dependent lookup and shows the file name for a
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.file;
}

// Low limits let small fixtures reach them: 1 << 20 is the 1,048,576 bytes and 50 the number of
// parts that the expected messages quote. Changing a limit here means changing those messages too.
DiskWorkbookFiles::Limits SmallLimits() {
  DiskWorkbookFiles::Limits limits;
  limits.xlsx.zip.maxEntryBytes = 1 << 20;
  limits.xlsx.zip.maxEntries = 50;
  return limits;
}

class BadInputs : public testing::TestWithParam<BadFile> {};

TEST_P(BadInputs, AreRefusedWithTheirReason) {
  DiskWorkbookFiles files(SmallLimits());
  try {
    // FAIL records the failure and returns from the test, so a load that succeeds cannot end up in
    // the handler below.
    files.load(FilesData(std::string("bad/") + GetParam().file), true);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    // The comparison is exact, so any change of wording in the reader must be repeated in the
    // table.
    EXPECT_EQ(e.description(), GetParam().error);
    EXPECT_EQ(e.number(), 1004);
  }
}

// Several cases sit right at an edge: row 1048577 is one past the last, XFE is the column after
// XFD, and shared string 2 is one too far because indexes count from 0 and two strings are
// numbered 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BadInputs,
    testing::Values(
        BadFile{"not-a-zip.xlsx",
                "\"not-a-zip.xlsx\" cannot be read: it is not an .xlsx workbook (the file is not a zip "
                "archive)."},
        BadFile{"truncated.xlsx", "\"truncated.xlsx\" cannot be read: the file is damaged or incomplete."},
        BadFile{"missing-workbook.xlsx",
                "\"missing-workbook.xlsx\" cannot be read: it is not an .xlsx workbook (it has no workbook "
                "part)."},
        BadFile{"missing-sheet.xlsx",
                "\"missing-sheet.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml is missing."},
        BadFile{"malformed.xlsx",
                "\"malformed.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml is not well-formed XML "
                "(line 1, "
                "column 102: mismatched tag)."},
        BadFile{"doctype.xlsx",
                "\"doctype.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml contains a document type "
                "declaration, which workbook files never have."},
        BadFile{"row-beyond.xlsx",
                "\"row-beyond.xlsx\" cannot be read: sheet \"Sheet1\" has a row beyond the last row of a "
                "worksheet "
                "(1,048,576): 1048577."},
        BadFile{
            "column-beyond.xlsx",
            "\"column-beyond.xlsx\" cannot be read: sheet \"Sheet1\" has a cell beyond the last column of a "
            "worksheet (XFD): XFE1."},
        BadFile{"shared-string-index.xlsx",
                "\"shared-string-index.xlsx\" cannot be read: sheet \"Sheet1\" cell A1 refers to shared "
                "string 2, "
                "but the workbook has only 2 shared strings."},
        // Refused while streaming: a 1.2 GB cell must not be held to be judged.
        BadFile{"long-inline-string.xlsx",
                "\"long-inline-string.xlsx\" cannot be read: sheet \"Sheet1\" cell B2 holds more than 32,767 "
                "characters, the most a cell can hold."},
        BadFile{"long-shared-string.xlsx",
                "\"long-shared-string.xlsx\" cannot be read: sheet \"Sheet1\" cell C3 holds more than 32,767 "
                "characters, the most a cell can hold."},
        BadFile{
            "bomb-declared.xlsx",
            "\"bomb-declared.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml unpacks to more than "
            "1,048,576 bytes."},
        // Its headers say 1,000 bytes: the bytes actually unpacked stop it.
        BadFile{"bomb-lying.xlsx",
                "\"bomb-lying.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml unpacks to more than "
                "1,048,576 bytes."},
        BadFile{"many-entries.xlsx", "\"many-entries.xlsx\" cannot be read: it holds more than 50 parts."},
        BadFile{
            "encrypted-ole.xlsx",
            "\"encrypted-ole.xlsx\" cannot be read: it is password-protected or encrypted; save it without a "
            "password and open it again."},
        BadFile{"encrypted-entry.xlsx",
                "\"encrypted-entry.xlsx\" cannot be read: it is password-protected or encrypted; save it "
                "without a "
                "password and open it again."},
        BadFile{"encrypted.xls",
                "\"encrypted.xls\" cannot be read: it is password-protected or encrypted; save it without a "
                "password and open it again."},
        BadFile{"not-ole.xls", "\"not-ole.xls\" cannot be read: it is not an Excel 97-2003 workbook."},
        BadFile{
            "unclosed-quote.csv",
            "\"unclosed-quote.csv\" cannot be read: a quoted field that starts on line 2 is never closed."}),
    [](const testing::TestParamInfo<BadFile>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
      // must differ within the suite. "not-a-zip.xlsx" becomes "not_a_zip_xlsx"; two files that
      // differ only in punctuation would collide.
      std::string name;
      // The cast matters because std::isalnum is undefined for negative values, which a plain char
      // can hold.
      for (const char* p = info.param.file; *p; ++p)
        name.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      return name;
    });

// The counterpart of the two long-string cases: exactly 32,767 characters are accepted. Stored as
// escapes they take 229,369 bytes, so the limit has to count decoded characters and not the raw
// text. The table's cases run under the suite name Files/BadInputs, apart from this plain test.
TEST(BadInputs, TheLongestCellThatFitsIsReadWhole) {
  // 32,767 characters, each stored as a seven-byte escape.
  auto book = DiskWorkbookFiles().load(FilesData("longest-cell.xlsx"), true);
  EXPECT_EQ(book->sheet(1).text({1, 1}), std::string(32767, 'A'));
}

// Shows that the refusals above come from the lowered limits and not from damage in the files.
TEST(BadInputs, TheSameFilesAreFineWithinTheDefaultLimits) {
  DiskWorkbookFiles files;
  auto book = files.load(FilesData("bad/many-entries.xlsx"), true);
  EXPECT_EQ(book->sheetCount(), 1);
  auto bomb = files.load(FilesData("bad/bomb-declared.xlsx"), true);
  // The integer division gives 645,277 cells, all of which must arrive.
  EXPECT_EQ(bomb->sheet(1).cellCount(), 16u * 1024 * 1024 / 26);
}

TEST(BadInputs, AnXlsWhoseTextNamesTheEncryptionStreamIsNoEncryptedFile) {
  // Two-byte characters put the name's UTF-16 bytes in the workbook stream, as they would be in a
  // directory entry of an encrypted file.
  xlstest::XlsBook book;
  // The dash U+2013 does not fit in one byte, so the text needs two-byte characters. A search for
  // the stream's name over the raw file would find it here, which is why the file must load and
  // give its text back.
  book.sheets[0].records =
      xlstest::Rec(0x0204, xlstest::CellAt(0, 0, 0) + xlstest::Str16(u"EncryptionInfo \u2013 see note"));
  TempDir dir;
  auto loaded = DiskWorkbookFiles().load(dir.write("notes.xls", xlstest::XlsFile(book)), true);
  EXPECT_EQ(loaded->sheet(1).text({1, 1}), "EncryptionInfo \u2013 see note");
}

TEST(BadInputs, ACellLimitBoundsMemory) {
  DiskWorkbookFiles::Limits limits;
  // Only the cell limit is lowered. Under the default byte limit this file loads with 645,277
  // cells, as tested above, so here it is the cell count that stops it.
  limits.xlsx.maxCells = 1000;
  DiskWorkbookFiles files(limits);
  try {
    files.load(FilesData("bad/bomb-declared.xlsx"), true);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(
        e.description(),
        "\"bomb-declared.xlsx\" cannot be read: sheet \"Sheet1\" takes the workbook beyond 1,000 cells, "
        "more than can be read.");
  }
}

}  // namespace
}  // namespace vlrs
