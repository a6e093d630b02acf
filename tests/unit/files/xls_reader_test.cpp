// The .xls reader over tiny workbooks made by the writer in xls_test_writer.h: one row per record
// kind and formula result, both date systems, Excel 95 text in a code page; then damaged files,
// each refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "host/number_format.h"
#include "platform/workbook_memory_sink.h"
#include "platform/xls_reader.h"
#include "unit/files/files_test_support.h"
#include "unit/files/xls_test_writer.h"

namespace vlrs {
namespace {

using namespace xlstest;

// Builds small .xls files in memory from raw records and checks what ReadXls makes of them.
// Records are joined into an XlsBook, XlsFile or Compound wraps the stream into a compound file,
// TempDir puts it on disk, and the reader reports to a sink that the test inspects. Damaged files
// come from the same path, with faulty records or with bytes patched afterwards, and have to raise
// a RuntimeError with an exact description. Rows and columns inside records count from 0, those
// given to find and cell from 1.
constexpr unsigned kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD, kLabel = 0x0204, kLabelSst = 0x00FD,
                   kSst = 0x00FC, kContinue = 0x003C, kRString = 0x00D6, kBoolErr = 0x0205, kBlank = 0x0201,
                   kMulBlank = 0x00BE, kFormula = 0x0006, kString = 0x0207, kFormat = 0x041E,
                   kDateMode = 0x0022, kCodePage = 0x0042, kColInfo = 0x007D, kShrFmla = 0x04BC,
                   kFilePass = 0x002F;

// The result takes eight bytes, followed by flags, a reserved field and a token array whose
// length, 3, has to match the bytes after it. The tokens are the same in every case, so the value
// read must come from the stored result. The explicit length in the string keeps its zero byte.
std::string Formula(unsigned row, unsigned column, unsigned xf, const std::string& result) {
  return Rec(kFormula,
             CellAt(row, column, xf) + result + Le16(0) + Le32(0) + Le16(3) + std::string("\x1E\x01\x00", 3));
}
// Fills the eight bytes where a number would stand. The two 0xFF bytes at the end mark it as no
// number; kind then selects text (0), boolean (1), error (2) or empty text (3), with the value in
// the third byte.
std::string SpecialResult(unsigned kind, unsigned value) {
  return std::string(1, static_cast<char>(kind)) + '\0' + static_cast<char>(value) + std::string(3, '\0') +
         "\xFF\xFF";
}
// The low two bits are flags: 2 marks a 30-bit integer and 1 a value to be divided by 100. With
// both clear, the rest is the upper half of a double.
std::string Rk(std::uint32_t rk) {
  return Le32(rk);
}
std::string Format8(unsigned id, const std::string& code) {
  return Rec(kFormat, Le16(id) + Str8(code));
}

// An empty value means that the reader must report no cell at A1. Otherwise text is the value run
// through FormatCellText with the format the reader found, so a row checks value and format
// together.
struct CellCase {
  const char* name;
  XlsBook book;
  CellValue value;
  std::string text;
  bool bold = false;
  CellValue b1{};  // checked when not empty
};

std::vector<CellCase> CellCases() {
  const auto sheet = [](std::string records) {
    return std::vector<XlsSheet>{XlsSheet{"Sheet1", std::move(records)}};
  };
  // Entries in xfs are pairs of font index and format id. They become XF 1, 2 and so on, since XF
  // 0 is already there as the default.
  const auto book = [&](std::string records, std::string globals = {},
                        std::vector<std::pair<unsigned, unsigned>> xfs = {}) {
    XlsBook b;
    b.globals = std::move(globals);
    b.xfs = std::move(xfs);
    b.sheets = sheet(std::move(records));
    return b;
  };
  std::vector<CellCase> cases;
  cases.push_back({"NumberInACustomFormat",
                   book(Rec(kNumber, CellAt(0, 0, 1) + F64(1250.5)), Format8(164, "#,##0.00"), {{0, 164}}),
                   CellValue::Number(1250.5), "1,250.50"});
  // Format 10 is built in and has no FORMAT record in this file, so the reader has to know its
  // code itself.
  cases.push_back({"NumberInABuiltInPercent", book(Rec(kNumber, CellAt(0, 0, 1) + F64(0.125)), "", {{0, 10}}),
                   CellValue::Number(0.125), "12.50%"});
  cases.push_back(
      {"RkInteger", book(Rec(kRk, CellAt(0, 0, 0) + Rk((1234u << 2) | 2))), CellValue::Number(1234), "1234"});
  // 12345 with both flags set is 49383; shifted right by two it is 12345 again, and a hundredth of
  // that is 123.45.
  cases.push_back({"RkIntegerHundredths", book(Rec(kRk, CellAt(0, 0, 0) + Rk((12345u << 2) | 3))),
                   CellValue::Number(123.45), "123.45"});
  // The shift has to keep the sign: -28 | 2 is -26, and -26 >> 2 is -7. Shifting it as unsigned
  // would give 1073741817.
  cases.push_back({"RkNegativeInteger",
                   book(Rec(kRk, CellAt(0, 0, 0) + Rk(static_cast<std::uint32_t>(-7 * 4) | 2))),
                   CellValue::Number(-7), "-7"});
  // Both flags are clear, so these are the high 32 bits of the double 1.5 and the low 32 bits are
  // zero.
  cases.push_back(
      {"RkDouble", book(Rec(kRk, CellAt(0, 0, 0) + Rk(0x3FF80000))), CellValue::Number(1.5), "1.5"});
  // One row and first column, then pairs of XF and RK value, and the last column at the end. The
  // second pair must land in B1.
  cases.push_back({"MulRkSecondCell",
                   book(Rec(kMulRk, Le16(0) + Le16(0) + Le16(0) + Rk((5u << 2) | 2) + Le16(0) +
                                        Rk((6u << 2) | 2) + Le16(1))),
                   CellValue::Number(5), "5", false, CellValue::Number(6)});
  // One byte per character, with 0xE9 standing for U+00E9, which has to come out as two bytes of
  // UTF-8.
  cases.push_back(
      {"LabelLatin1", book(Rec(kLabel, CellAt(0, 0, 0) + Str8("Caf\xE9"))), CellValue::Text("Café"), "Café"});
  // The emoji takes two UTF-16 units, which have to be joined into one code point before they are
  // turned into UTF-8.
  cases.push_back({"LabelWide", book(Rec(kLabel, CellAt(0, 0, 0) + Str16(u"\u20AC \u0416 \U0001F600"))),
                   CellValue::Text("€ Ж 😀"), "€ Ж 😀"});
  // The formatting run points to font 1, the bold one, yet the cell is expected not to be bold:
  // the look comes from the XF, and the run data after the text is no part of it.
  cases.push_back({"RStringRunsAfterText",
                   book(Rec(kRString, CellAt(0, 0, 0) + Str8("rich") + Le16(1) + Le16(0) + Le16(1))),
                   CellValue::Text("rich"), "rich"});
  // The table starts with two counts, total and unique, and the cell's index is zero-based: 1
  // picks the second string.
  cases.push_back({"LabelSst",
                   book(Rec(kLabelSst, CellAt(0, 0, 0) + Le32(1)),
                        Rec(kSst, Le32(2) + Le32(2) + Str8("zero") + Str8("one"))),
                   CellValue::Text("one"), "one"});
  // A string cut by a CONTINUE that goes on in two-byte characters; then a rich string with phonetic data.
  cases.push_back(
      {"SstAcrossContinueAndRuns",
       book(Rec(kLabelSst, CellAt(0, 0, 0) + Le32(0)) + Rec(kLabelSst, CellAt(0, 1, 0) + Le32(1)),
            Rec(kSst, Le32(2) + Le32(2) + Le16(6) + std::string(1, '\0') + "abc") +
                Rec(kContinue, std::string(1, '\1') + Le16(u'd') + Le16(0x0416) + Le16(u'f') + Le16(2) +
                                   std::string(1, '\x0C') + Le16(1) + Le32(2) + "xy" + Le32(0) + "PH")),
       CellValue::Text("abcdЖf"), "abcdЖf", false, CellValue::Text("xy")});
  // The first byte is the value and the second tells whether it is an error code. The length is
  // given because the zero byte would otherwise end the string.
  cases.push_back({"BoolErrTrue", book(Rec(kBoolErr, CellAt(0, 0, 0) + std::string("\x01\x00", 2))),
                   CellValue::Boolean(true), "TRUE"});
  cases.push_back({"BoolErrError", book(Rec(kBoolErr, CellAt(0, 0, 0) + std::string("\x07\x01", 2))),
                   CellValue::Error("#DIV/0!"), "#DIV/0!"});
  // Blank records carry a style but no value, so even with the bold XF 1 no cell may be reported.
  cases.push_back(
      {"BlankAndMulBlankHoldNothing",
       book(Rec(kBlank, CellAt(0, 0, 1)) + Rec(kMulBlank, Le16(0) + Le16(0) + Le16(1) + Le16(1) + Le16(1)),
            "", {{1, 0}}),
       CellValue{}, ""});
  cases.push_back({"FormulaNumberShownInItsFormat",
                   book(Formula(0, 0, 1, F64(2501)), Format8(164, "#,##0"), {{0, 164}}),
                   CellValue::Number(2501), "2,501"});
  // Kind 0 says that the text follows in a STRING record. A shared formula record may stand in
  // between, and the reader must go on waiting for the text across it.
  cases.push_back({"FormulaTextFromStringRecord",
                   book(Formula(0, 0, 0, SpecialResult(0, 0)) + Rec(kShrFmla, std::string(10, '\0')) +
                        Rec(kString, Str8("result"))),
                   CellValue::Text("result"), "result"});
  cases.push_back(
      {"FormulaBoolean", book(Formula(0, 0, 0, SpecialResult(1, 1))), CellValue::Boolean(true), "TRUE"});
  cases.push_back(
      {"FormulaError", book(Formula(0, 0, 0, SpecialResult(2, 0x2A))), CellValue::Error("#N/A"), "#N/A"});
  // Kind 3 is complete in itself: unlike kind 0, no STRING record follows that the reader could
  // wait for.
  cases.push_back({"FormulaEmptyText", book(Formula(0, 0, 0, SpecialResult(3, 0))), CellValue::Text(""), ""});
  cases.push_back({"BoldFont", book(Rec(kLabel, CellAt(0, 0, 1) + Str8("Head")), "", {{1, 0}}),
                   CellValue::Text("Head"), "Head", true});
  // Dates are stored as plain numbers, so it is the format of the cell that makes this one a date.
  // 14.5 / 24 is the fraction for 14:30.
  cases.push_back({"DateTime1900",
                   book(Rec(kNumber, CellAt(0, 0, 1) + F64(46086 + 14.5 / 24)),
                        Format8(164, "dd/mm/yyyy hh:mm"), {{0, 164}}),
                   CellValue::Date(At(2026, 3, 5, 14, 30)), "05/03/2026 14:30"});
  // The same moment as in the case before, with a serial 1462 days lower (46086 - 44624) and the
  // DATEMODE record that switches the system.
  cases.push_back({"DateTime1904",
                   book(Rec(kNumber, CellAt(0, 0, 1) + F64(44624 + 14.5 / 24)),
                        Rec(kDateMode, Le16(1)) + Format8(164, "dd/mm/yyyy hh:mm"), {{0, 164}}),
                   CellValue::Date(At(2026, 3, 5, 14, 30)), "05/03/2026 14:30"});
  // A time format keeps the day of the serial.
  cases.push_back({"TimeFormatKeepsItsDay",
                   book(Rec(kNumber, CellAt(0, 0, 1) + F64(23459 + 14.5 / 24)), "", {{0, 18}}),
                   CellValue::Date(At(1964, 3, 23, 14, 30)), "2:30 PM"});
  // The older format stores one byte per character, read through the code page named in the
  // CODEPAGE record, here Windows Cyrillic. The length byte of the format is a separate literal
  // because a hex escape would take in the "0" that follows it.
  XlsBook biff5 =
      book(Rec(kLabel, CellAt(0, 0, 1) + Bytes5("\xCF\xF0\xE8\xE2\xE5\xF2")),
           Rec(kCodePage, Le16(1251)) + Rec(kFormat, Le16(164) + std::string("\x04") + "0.0%"), {{0, 164}});
  biff5.biff5 = true;
  cases.push_back({"Biff5TextInItsCodePage", biff5, CellValue::Text("Привет"), "Привет"});
  // The same shape of FORMAT record, now behind a number, so that the shown text proves that the
  // code was read correctly.
  XlsBook biff5Number = book(Rec(kNumber, CellAt(0, 0, 1) + F64(0.125)),
                             Rec(kFormat, Le16(164) + std::string("\x04") + "0.0%"), {{0, 164}});
  biff5Number.biff5 = true;
  cases.push_back({"Biff5FormatRecord", biff5Number, CellValue::Number(0.125), "12.5%"});
  return cases;
}

class XlsCells : public testing::TestWithParam<CellCase> {};

TEST_P(XlsCells, ReadAsTheSpreadsheetShowsThem) {
  const CellCase& c = GetParam();
  TempDir dir;
  const auto file = dir.write("book.xls", XlsFile(c.book));
  RecordingSink sink;
  ReadXls(file, sink);
  // An assertion that stops the test, since find needs the first sheet to be there.
  ASSERT_EQ(sink.sheets.size(), 1u);
  const CellData* cell = sink.find(0, 1, 1);
  // Returns early because there is no cell whose format or look could be compared.
  if (c.value.isEmpty()) {
    EXPECT_EQ(cell, nullptr);
    return;
  }
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->value, c.value);
  EXPECT_EQ(FormatCellText(cell->value, cell->numberFormat), c.text);
  EXPECT_EQ(cell->bold, c.bold);
  if (!c.b1.isEmpty()) {
    ASSERT_NE(sink.find(0, 1, 2), nullptr);
    EXPECT_EQ(sink.find(0, 1, 2)->value, c.b1);
  }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Records, XlsCells, testing::ValuesIn(CellCases()),
                         [](const testing::TestParamInfo<CellCase>& info) {
                           return std::string(info.param.name);
                         });

// Adds a record of the column widths to the shared sink. The defaulted comparison in Width lets a
// test compare the whole list at once.
class ColumnSink : public RecordingSink {
 public:
  void columnWidth(int column, double width, bool hidden) override {
    widths.push_back({column, width, hidden});
  }
  struct Width {
    int column;
    double width;
    bool hidden;
    bool operator==(const Width&) const = default;
  };
  std::vector<Width> widths;
};

TEST(XlsWorkbook, SheetsInOrderWithColumnWidthsAndTheActiveSheet) {
  XlsBook book;
  // The column record covers indexes 1 to 2 with a width in 1/256 of a character and the hidden
  // flag, which makes columns 2 and 3 of width 20. The second sheet is marked hidden and uses the
  // last cell of the format, row 65536 and column 256; the last sheet is of the chart type.
  book.sheets = {
      XlsSheet{"First", Rec(kColInfo, Le16(1) + Le16(2) + Le16(20 * 256) + Le16(0) + Le16(1) + Le16(0)) +
                            Rec(kLabel, CellAt(0, 0, 1) + Str8("slanted"))},
      XlsSheet{"Hidden", Rec(kNumber, CellAt(65535, 255, 0) + F64(1)), 1}, XlsSheet{"Chart", "", 0, 2}};
  // The active sheet is stored ten bytes into the window record and counts from 0, so 1 is
  // reported as position 2.
  book.globals = Rec(0x003D, std::string(10, '\0') + Le16(1) + std::string(6, '\0'));
  book.xfs = {{2, 0}};  // the italic font
  TempDir dir;
  ColumnSink sink;
  const WorkbookFeatures features = ReadXls(dir.write("b.xls", XlsFile(book)), sink);
  ASSERT_EQ(sink.sheets.size(), 3u);
  EXPECT_EQ(sink.sheets[1].name, "Hidden");
  EXPECT_NE(sink.find(1, 65536, 256), nullptr);
  EXPECT_EQ(sink.active, 2);
  EXPECT_EQ(sink.widths, (std::vector<ColumnSink::Width>{{2, 20, true}, {3, 20, true}}));
  EXPECT_TRUE(sink.sheets[1].hidden);
  ASSERT_NE(sink.find(0, 1, 1), nullptr);
  EXPECT_TRUE(sink.find(0, 1, 1)->italic);
  EXPECT_FALSE(sink.find(0, 1, 1)->bold);
  EXPECT_FALSE(features.has(UnkeptFeature::FillsAndBorders)) << "italic is kept";
  EXPECT_FALSE(sink.sheets[0].hidden);
  // The chart sheet keeps its place among the three sheets, but its content is reported as
  // something a save cannot keep.
  EXPECT_TRUE(features.has(UnkeptFeature::ChartSheets));
  EXPECT_FALSE(features.has(UnkeptFeature::Formulas));
}

TEST(XlsWorkbook, LargeStreamInBigSectors) {
  XlsBook book;
  // 400 records of 18 bytes are 7200 bytes, above the 4096 below which the compound file format
  // puts a stream into mini sectors.
  for (unsigned r = 0; r < 400; ++r) book.sheets[0].records += Rec(kNumber, CellAt(r, 0, 0) + F64(r));
  TempDir dir;
  RecordingSink sink;
  ReadXls(dir.write("big.xls", XlsFile(book)), sink);
  ASSERT_EQ(sink.sheets[0].cells.size(), 400u);
  EXPECT_EQ(sink.find(0, 400, 1)->value, CellValue::Number(399));
}

// ---------------------------------------------------------------------------------------------
// Damaged files

void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  // Overwrites four bytes in place, so the length of the file and all other offsets stay as they
  // were. The position must lie inside the file.
  bytes.replace(at, 4, Le32(v));
}

// Large enough to take up many regular sectors, which gives the tests below a chain of FAT entries
// to patch.
XlsBook BigBook() {
  XlsBook book;
  for (unsigned r = 0; r < 400; ++r) book.sheets[0].records += Rec(kNumber, CellAt(r, 0, 0) + F64(r));
  return book;
}

// Takes the stream as it is, for damage that has to be made in the records before the compound
// file is put around them.
std::string FileWith(const std::string& stream) {
  return Compound({{u"Workbook", stream}}).bytes;
}

TEST(XlsWorkbook, StreamWhoseSectorsAreOutOfFileOrderReadsTheSame) {
  CompoundImage image = Compound({{u"Workbook", WorkbookStream(BigBook())}});
  // Swap the stream's second and third sectors in the file and link the chain through them.
  const std::uint32_t first = image.firstSector[0];
  // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 1 at 1024.
  const auto at = [](std::uint32_t sector) { return 512 * (static_cast<std::size_t>(sector) + 1); };
  const std::string second = image.bytes.substr(at(first + 1), 512);
  image.bytes.replace(at(first + 1), 512, image.bytes.substr(at(first + 2), 512));
  image.bytes.replace(at(first + 2), 512, second);
  // The FAT starts at 512 with four bytes for each sector. The chain now runs first, first + 2,
  // first + 1, first + 3, which gives back the stream; reading the sectors in file order would
  // swap the second and third.
  Put32(image.bytes, 512 + 4 * first, first + 2);
  Put32(image.bytes, 512 + 4 * (first + 2), first + 1);
  Put32(image.bytes, 512 + 4 * (first + 1), first + 3);
  TempDir dir;
  RecordingSink sink;
  ReadXls(dir.write("moved.xls", image.bytes), sink);
  ASSERT_EQ(sink.sheets[0].cells.size(), 400u);
  for (int row : {1, 30, 60, 400}) EXPECT_EQ(sink.find(0, row, 1)->value, CellValue::Number(row - 1));
}

TEST(XlsWorkbook, MemoryWorkbookGivesEachSheetItsOwnFormats) {
  // The sheets meet the same styles in another order, so each numbers its formats differently.
  XlsBook book;
  book.globals = Format8(164, "#,##0.00");
  book.xfs = {{0, 164}, {1, 10}};  // XF 1 money, XF 2 bold percent
  const std::string cells =
      Rec(kNumber, CellAt(0, 0, 1) + F64(1250.5)) + Rec(kNumber, CellAt(0, 1, 2) + F64(0.125));
  // The same two cells as above, with the percent record first, so the second sheet meets the
  // styles in the opposite order. Format numbers carried over from the first sheet would exchange
  // the two formats.
  const std::string reversed =
      Rec(kNumber, CellAt(0, 1, 2) + F64(0.125)) + Rec(kNumber, CellAt(0, 0, 1) + F64(1250.5));
  book.sheets = {XlsSheet{"One", cells + Rec(kNumber, CellAt(1, 0, 0) + F64(3))},
                 XlsSheet{"Two", reversed + Rec(kNumber, CellAt(1, 0, 0) + F64(3))}};
  TempDir dir;
  // Starts with no sheets, so the two counted below must have come from the sink.
  MemoryWorkbook workbook("b.xls", 0, true);
  MemoryWorkbookSink sink(workbook);
  ReadXls(dir.write("b.xls", XlsFile(book)), sink);
  ASSERT_EQ(workbook.sheetCount(), 2);
  for (int i = 1; i <= 2; ++i) {
    const MemorySheet& sheet = workbook.sheet(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(sheet.cell({1, 1}), (CellData{CellValue::Number(1250.5), "#,##0.00", false, "", false}));
    EXPECT_EQ(sheet.cell({1, 2}), (CellData{CellValue::Number(0.125), "0.00%", true, "", false}));
    EXPECT_EQ(sheet.cell({2, 1}), (CellData{CellValue::Number(3), "General", false, "", false}));
  }
  EXPECT_EQ(workbook.sheet(2).text({1, 2}), "12.50%");
}

// The reason is just the middle of the message; the test adds the file name in front and the full
// stop behind.
struct DamageCase {
  const char* name;
  std::string bytes;
  std::string reason;
};

std::vector<DamageCase> DamageCases() {
  std::vector<DamageCase> cases;
  // Byte offsets of the first two sectors, which hold the FAT and the directory. Directory entries
  // are 128 bytes long, so kDir + 128 is the entry after the root, the stream itself.
  constexpr std::size_t kFat = 512, kDir = 1024;
  {
    CompoundImage image = Compound({{u"Workbook", WorkbookStream(BigBook())}});
    const std::uint32_t first = image.firstSector[0];
    Put32(image.bytes, kFat + 4 * (first + 2), first);  // the third sector leads back to the first
    cases.push_back(
        {"SectorChainLoop", image.bytes, "the file is damaged (a chain of its sectors runs in a loop)"});
  }
  {
    CompoundImage image = Compound({{u"Workbook", WorkbookStream(BigBook())}});
    // A FAT sector has room for 128 entries, so 120 is a valid index into the table, and the fault
    // shows when the sector is compared with the length of the file.
    Put32(image.bytes, kFat + 4 * image.firstSector[0], 120);  // a sector the FAT knows, beyond the file
    cases.push_back(
        {"SectorOutOfRange", image.bytes, "the file is damaged (a sector lies beyond the end of the file)"});
  }
  {
    std::string bytes = XlsFile(XlsBook{});
    Put32(bytes, kDir + 128 + 0x48, 1);  // the stream's right link points to itself
    cases.push_back({"DirectoryCycle", bytes, "the file is damaged (its directory runs in a loop)"});
  }
  {
    std::string bytes = XlsFile(XlsBook{});
    // Writes the stream's size field, at 0x78 in its entry: a gigabyte in a file of a few sectors.
    Put32(bytes, kDir + 128 + 0x78, 1u << 30);
    cases.push_back({"OversizedDeclaredStream", bytes,
                     "the file is damaged (a stream declares more bytes than the file holds)"});
  }
  {
    CompoundImage image = Compound({{u"Workbook", WorkbookStream(BigBook())}});
    // The declared size stays below the size of the file, so that check passes. The chain, cut to
    // two sectors or 1024 bytes, is then too short for it.
    Put32(image.bytes, kDir + 128 + 0x78, static_cast<std::uint32_t>(image.bytes.size() - 600));
    Put32(image.bytes, kFat + 4 * (image.firstSector[0] + 1),
          0xFFFFFFFE);  // the chain ends after two sectors
    cases.push_back({"StreamLongerThanItsChain", image.bytes,
                     "the file is damaged (a stream declares more bytes than its sectors hold)"});
  }
  {
    // The stream's last sector is there but cut short: the stream is not all in the file.
    CompoundImage image = Compound({{u"Workbook", WorkbookStream(BigBook())}});
    // The sectors of the stream lie one after another, so its end is the start of its first sector
    // plus its length. Cutting ten bytes leaves the file longer than the declared size, and the
    // missing part is noticed while the sectors are read.
    const std::size_t streamEnd = 512 * (image.firstSector[0] + 1) + WorkbookStream(BigBook()).size();
    image.bytes.resize(streamEnd - 10);
    cases.push_back({"FileCutInsideTheStream", image.bytes,
                     "the file is damaged (a stream declares more bytes than its sectors hold)"});
  }
  {
    XlsBook book;
    std::string stream = WorkbookStream(book);
    // Two bytes of the four-byte EOF record remain, so the next two, 0x0203, are taken as its
    // length: 515 bytes, where six are left.
    stream.resize(stream.size() - 2);  // the last record (EOF of the sheet) is cut
    stream += Rec(kNumber, CellAt(0, 0, 0)).substr(0, 8);
    cases.push_back({"TruncatedRecord", FileWith(stream),
                     "the file is damaged (a record runs past the end of the workbook stream)"});
  }
  {
    XlsBook book;
    // The wrong count is not what is refused: the table is read as the one string it holds. The
    // cell's index 3 then fails, and the message counts from 1, hence "4 of 1".
    book.globals = Rec(kSst, Le32(5) + Le32(5) + Str8("only"));
    book.sheets[0].records = Rec(kLabelSst, CellAt(0, 0, 0) + Le32(3));
    cases.push_back(
        {"LyingSstCount", XlsFile(book), "the file is damaged (a cell refers to shared string 4 of 1)"});
  }
  {
    XlsBook book;
    // Ten characters are declared, four are there and no CONTINUE record follows. No cell uses the
    // string, and the file is refused all the same.
    book.globals = Rec(kSst, Le32(1) + Le32(1) + Le16(10) + std::string(1, '\0') + "abcd");
    cases.push_back(
        {"MissingContinue", XlsFile(book), "the file is damaged (a string runs past the end of its record)"});
  }
  {
    XlsBook book;
    // A NUMBER record needs 14 bytes, six for the cell and eight for the value; this one has
    // eight.
    book.sheets[0].records = Rec(kNumber, CellAt(0, 0, 0) + "\x01\x02");
    cases.push_back(
        {"ShortCellRecord", XlsFile(book), "the file is damaged (a record is shorter than what it holds)"});
  }
  {
    XlsBook book;
    // The presence of this record marks the workbook as encrypted, which gets advice for the user
    // instead of the word "damaged".
    book.globals = Rec(kFilePass, std::string(6, '\0'));
    cases.push_back({"PasswordProtected", XlsFile(book),
                     "it is password-protected or encrypted; save it without a password and open it again"});
  }
  // 600 bytes are more than the 512 of a header, so the content is what gives it away, not the
  // length.
  cases.push_back({"NotACompoundFile", std::string(600, 'x'), "it is not an Excel 97-2003 workbook"});
  // A sound compound file whose one stream has another name, so the reader gets past the container
  // and finds no workbook in it.
  cases.push_back({"NoWorkbookStream", Compound({{u"Other", "data"}}).bytes,
                   "it holds no workbook; it is not an Excel 97-2003 workbook"});
  return cases;
}

class XlsDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(XlsDamage, IsRefusedWithItsReason) {
  TempDir dir;
  const auto file = dir.write("damaged.xls", GetParam().bytes);
  RecordingSink sink;
  try {
    ReadXls(file, sink);
    // FAIL records the failure and returns without throwing, so the handler below does not catch
    // it.
    FAIL() << "read without an error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrApplication);
    // The description has the bare file name and not the temporary folder, which keeps the
    // expected text the same on every run.
    EXPECT_EQ(e.description(), "\"damaged.xls\" cannot be read: " + GetParam().reason + ".");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, XlsDamage, testing::ValuesIn(DamageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vlrs
