// How the cells of a worksheet part become model cells, on XML snippets as writers produce them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/xlsx_shared_strings.h"
#include "platform/xlsx_sheet_part.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_xml.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// Runs small XML snippets through the part handlers and compares the strings, cells and errors
// that come out with literal expectations. LoadParts turns the two constant parts into a string
// table and a style list; ReadSheet wraps row markup in a worksheet, parses it against those
// tables and returns the sink that recorded the cells. The parameterized suites differ in their
// data: readable sheets go through GivesTheCells, bad ones through StopWithAClearError. Cases
// refer to the constants by position, in their t="s" values and s attributes, so an item inserted
// in the middle of either constant changes what existing cases mean.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Shared strings: a plain one, rich runs with a phonetic run, an empty item, an item with an empty
// <t>, an escaped carriage return.
const char* kSharedStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>plain</t></si>"
    "<si><r><t>Ri</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">ch </t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>ri</t></rPh><phoneticPr fontId=\"1\"/></si>"
    "<si/>"
    "<si><t></t></si>"
    "<si><t>a_x000D_b</t></si>"
    "</sst>";

// Styles: 0 default, 1 a built-in date (14), 2 bold, 3 a custom format, 4 font with <b val="0"/>,
// 5 a custom date-time format.
const char* kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"0.000\"/><numFmt numFmtId=\"165\" "
    "formatCode=\"yyyy-mm-dd hh:mm\"/></numFmts>"
    "<fonts><font/><font><b/></font><font><b val=\"0\"/></font></fonts>"
    "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"14\" fontId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\"/><xf numFmtId=\"164\" fontId=\"0\"/><xf numFmtId=\"0\" fontId=\"2\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\"/></cellXfs></styleSheet>";

// What a sheet needs before its cells can be resolved. The table sits behind a shared_ptr because
// ReadSheet passes the pointer itself to the sink and the table behind it to the sheet context.
struct Parts {
  std::shared_ptr<SharedStringTable> strings = std::make_shared<SharedStringTable>();
  std::vector<std::size_t> tooLong;
  XlsxStyles styles;
};

// `scan`: the shared strings are read as the reader reads them, by the content scanner.
Parts LoadParts(bool scan = true) {
  // Declared ahead of the handlers, which are built on its members and fill them while the two
  // parts are parsed.
  Parts p;
  XlsxSharedStringsHandler sst(*p.strings, p.tooLong);
  XmlParseOptions options;
  // Naming the root element gives its content to the scanner; with scan false, expat reads the
  // whole part.
  options.scannedElement = scan ? "sst" : "";
  ParseXmlText(kSharedStrings, sst, "t.xlsx", "xl/sharedStrings.xml", options);
  XlsxStylesHandler styles(p.styles);
  ParseXmlText(kStyles, styles, "t.xlsx", "xl/styles.xml");
  // Has to follow the parse and precede the return, so that callers see only finished styles.
  styles.finish();
  return p;
}

// Errors are not caught here: a RuntimeError from the parse passes straight to the calling test,
// which is what StopWithAClearError relies on. The budget is taken by value, so every call starts
// with a full one.
RecordingSink ReadSheet(const std::string& sheetData, bool date1904 = false, std::uint64_t budget = 1000,
                        const std::string& before = "") {
  // Built on the first call and shared by all later ones, so a case must not change the tables.
  static const Parts parts = LoadParts();
  // The prefix x is bound to the same namespace as the default one, which lets PrefixedElements
  // write x:row and x:c for the same elements. The before text lands ahead of sheetData, where a
  // dimension element belongs.
  const std::string xml = std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:x=\"" + kMain + "\">" +
                          before + "<sheetData>" + sheetData + "</sheetData></worksheet>";
  RecordingSink sink;
  // The sink gets the same table that the context below refers to, so both sides agree on what a
  // shared string index means.
  sink.sharedStrings(parts.strings);
  sink.beginSheet("Data");
  WorkbookFeatures features;
  XlsxSheetContext context{*parts.strings, parts.styles, date1904, "t.xlsx", "Data", budget};
  XlsxSheetHandler handler(context, sink, features, budget);
  XmlParseOptions options;
  options.scannedElement = "sheetData";  // as the reader parses a sheet
  ParseXmlText(xml, handler, "t.xlsx", "xl/worksheets/sheet1.xml", options);
  return sink;
}

TEST(XlsxSharedStrings, JoinsRunsDropsPhoneticRunsKeepsEmptyItems) {
  // Runs once through expat and once through the scanner against one literal list, so neither
  // reader serves as the other's yardstick.
  for (const bool scan : {false, true}) {
    const Parts p = LoadParts(scan);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < p.strings->size(); ++i) texts.emplace_back((*p.strings)[i]);
    // Item 1 joins the runs "Ri" and "ch " with the space kept, and the phonetic "ri" is left out.
    // Items 2 and 3 must stay as empty strings: if either were dropped, "a\rb" would move from
    // index 4 to 3 and cells pointing at 4 would miss it.
    EXPECT_EQ(texts, (std::vector<std::string>{"plain", "Rich ", "", "", "a\rb"})) << "scanned: " << scan;
  }
}

// Items read whole by the content scanner (<si><t>text</t></si>) and shapes just short of one give
// what expat gives: the same strings and the same too-long items.
TEST(XlsxSharedStrings, ItemsReadWholeGiveWhatExpatGives) {
  // Long enough to be refused as a shared item. It stands fifth, with further items behind it, so
  // the test also shows that later indexes do not move.
  const std::string longText(40000, 'a');
  const std::string xml =
      std::string("<sst xmlns=\"") + kMain + "\">" + "<si><t>plain</t></si><si><t></t></si>" +
      "<si><t>a_x000D_b</t></si><si><t>_x</t></si><si><t>" + longText + "</t></si>" +
      "<si><t xml:space=\"preserve\"> x </t></si><si><r><t>r</t></r></si><si><t>after</t></si>" +
      "<si><t>a&amp;b</t></si><si><t>tab\tline\n</t></si><si/></sst>";
  // Each call fills a fresh table and list and returns both as a pair, so a single comparison
  // covers the strings and the too-long indexes.
  const auto read = [&](bool scan) {
    SharedStringTable strings;
    std::vector<std::size_t> tooLong;
    XlsxSharedStringsHandler sst(strings, tooLong);
    XmlParseOptions options;
    options.scannedElement = scan ? "sst" : "";
    ParseXmlText(xml, sst, "t.xlsx", "xl/sharedStrings.xml", options);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < strings.size(); ++i) texts.emplace_back(strings[i]);
    return std::make_pair(texts, tooLong);
  };
  // The expat result is pinned to literals before the scanner is compared with it; otherwise a
  // mistake common to both readers would pass.
  const auto expected = read(false);
  EXPECT_EQ(expected.first, (std::vector<std::string>{"plain", "", "a\rb", "_x", "", " x ", "r", "after",
                                                      "a&b", "tab\tline\n", ""}));
  // The too-long item is reported by its zero-based index, 4, and its slot in the table holds an
  // empty string.
  EXPECT_EQ(expected.second, (std::vector<std::size_t>{4}));
  EXPECT_EQ(read(true), expected);
}

// Rows and columns count from 1, so B1 is row 1, column 2. A formula is written with its leading
// "=", though the XML has none.
struct ExpectedCell {
  int row;
  int column;
  CellValue value;
  // Left out for cells without a formula; the test then requires the recorded formula to be empty.
  std::string formula = {};
};

// One sheet and its outcome. An empty cells list is itself an expectation: the markup must produce
// no cell at all.
struct CellCase {
  const char* name;
  std::string sheetData;
  std::vector<ExpectedCell> cells;  // exactly the cells the sheet must hold
  bool date1904 = false;
};

// googletest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of a dump of the object's bytes.
void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.name;
}

// Instantiated twice below, once for value types and once for addresses; both suites share the one
// test body.
class XlsxCellResolution : public testing::TestWithParam<CellCase> {};

TEST_P(XlsxCellResolution, GivesTheCells) {
  const CellCase& c = GetParam();
  const RecordingSink sink = ReadSheet(c.sheetData, c.date1904);
  const auto& cells = sink.sheets.at(0).cells;
  // The loop only looks up expected cells, so this count is what catches a surplus cell, such as
  // one made from a style without a value.
  EXPECT_EQ(cells.size(), c.cells.size());
  for (const ExpectedCell& e : c.cells) {
    const CellData* got = sink.find(0, e.row, e.column);
    // An assertion rather than an expectation, because the pointer is dereferenced on the next
    // lines.
    ASSERT_NE(got, nullptr) << "no cell at row " << e.row << ", column " << e.column;
    EXPECT_EQ(got->value, e.value) << "row " << e.row << ", column " << e.column;
    EXPECT_EQ(got->formula, e.formula) << "row " << e.row << ", column " << e.column;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, XlsxCellResolution,
    testing::Values(
        CellCase{"SharedString",
                 R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                 {{1, 1, CellValue::Text("plain")}}},
        CellCase{"SharedRichText",
                 R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)",
                 {{1, 1, CellValue::Text("Rich ")}}},
        CellCase{"SharedEmptyItems",
                 R"(<row r="1"><c r="A1" t="s"><v>2</v></c><c r="B1" t="s"><v>3</v></c></row>)",
                 {{1, 1, CellValue::Text("")}, {1, 2, CellValue::Text("")}}},
        CellCase{"SharedEscapedReturn",
                 R"(<row r="1"><c r="A1" t="s"><v>4</v></c></row>)",
                 {{1, 1, CellValue::Text("a\rb")}}},
        CellCase{
            "InlineRichWithoutPhonetic",
            R"(<row r="1"><c r="A1" t="inlineStr"><is><r><t>in</t></r><r><rPr><b/></rPr><t>line</t></r><rPh><t>x</t></rPh></is></c></row>)",
            {{1, 1, CellValue::Text("inline")}}},
        CellCase{"InlineEmptyIsIsEmptyText",
                 R"(<row r="1"><c r="A1" t="inlineStr"><is/></c></row>)",
                 {{1, 1, CellValue::Text("")}}},
        CellCase{"InlineWithoutIsIsNoCell", R"(<row r="1"><c r="A1" t="inlineStr"/></row>)", {}},
        CellCase{"InlineEscapes",
                 R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x_x005F_y_x0041_</t></is></c></row>)",
                 {{1, 1, CellValue::Text("x_yA")}}},
        CellCase{"FormulaText",
                 R"(<row r="1"><c r="A1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c></row>)",
                 {{1, 1, CellValue::Text("ab"), "=\"a\"&\"b\""}}},
        CellCase{"Booleans",
                 R"(<row r="1"><c r="A1" t="b"><v>1</v></c><c r="B1" t="b"><v>0</v></c></row>)",
                 {{1, 1, CellValue::Boolean(true)}, {1, 2, CellValue::Boolean(false)}}},
        CellCase{"Error",
                 R"(<row r="1"><c r="A1" t="e"><f>NA()</f><v>#N/A</v></c></row>)",
                 {{1, 1, CellValue::Error("#N/A"), "=NA()"}}},
        CellCase{
            "Numbers",
            R"(<row r="1"><c r="A1" t="n"><v>42.5</v></c><c r="B1"><v>1.2345E-005</v></c><c r="C1"><v>-0</v></c></row>)",
            {{1, 1, CellValue::Number(42.5)},
             {1, 2, CellValue::Number(1.2345e-5)},
             {1, 3, CellValue::Number(-0.0)}}},
        CellCase{"EmptyValueIsNoCell", R"(<row r="1"><c r="A1" s="2"/><c r="B1"><v></v></c></row>)", {}},
        CellCase{
            "IsoDates",
            R"(<row r="1"><c r="A1" t="d"><v>2024-03-05T10:20:30</v></c><c r="B1" t="d"><v>2024-03-05</v></c><c r="C1" t="d"><v>10:20:30</v></c><c r="D1" t="d"><v>2024-03-05T10:20:30.600Z</v></c><c r="E1" t="d"><v>not a date</v></c></row>)",
            {{1, 1, CellValue::Date(At(2024, 3, 5, 10, 20, 30))},
             {1, 2, CellValue::Date(At(2024, 3, 5))},
             {1, 3, CellValue::Date(At(1899, 12, 30, 10, 20, 30))},
             {1, 4, CellValue::Date(At(2024, 3, 5, 10, 20, 31))},
             {1, 5, CellValue::Text("not a date")}}},
        CellCase{"NumberUnderDateFormatIsDate",
                 R"(<row r="1"><c r="A1" s="1"><v>45356</v></c><c r="B1" s="5"><v>45356.75</v></c></row>)",
                 {{1, 1, CellValue::Date(At(2024, 3, 5))}, {1, 2, CellValue::Date(At(2024, 3, 5, 18))}}},
        CellCase{"FictitiousLeapDayStaysANumber",
                 R"(<row r="1"><c r="A1" s="1"><v>60</v></c></row>)",
                 {{1, 1, CellValue::Number(60)}}},
        CellCase{"Date1904",
                 R"(<row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>43894</v></c></row>)",
                 {{1, 1, CellValue::Date(At(1904, 1, 1))}, {1, 2, CellValue::Date(At(2024, 3, 5))}},
                 true},
        CellCase{"FormulaKeepsCachedValue",
                 R"(<row r="1"><c r="A1"><f>B1*2</f><v>4</v></c></row>)",
                 {{1, 1, CellValue::Number(4), "=B1*2"}}},
        CellCase{"FormulaWithoutCachedValue",
                 R"(<row r="1"><c r="A1"><f>NOW()</f></c></row>)",
                 {{1, 1, CellValue{}, "=NOW()"}}},
        CellCase{
            "SharedFormulaMovesToEachCell",
            R"(<row r="1"><c r="B1"><f t="shared" ref="B1:C2" si="0">A1*$A$1</f><v>1</v></c><c r="C1"><f t="shared" si="0"/><v>2</v></c></row><row r="2"><c r="B2"><f t="shared" si="0"/><v>3</v></c></row>)",
            {{1, 2, CellValue::Number(1), "=A1*$A$1"},
             {1, 3, CellValue::Number(2), "=B1*$A$1"},
             {2, 2, CellValue::Number(3), "=A2*$A$1"}}}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// A row without r follows the previous row, and a cell without r follows the previous cell: after
// row 3 comes row 4, and after B4 comes column 3. The limits are tested from inside: IW is 9*26+23
// = 257, and XFD is 24*676+6*26+4 = 16384.
INSTANTIATE_TEST_SUITE_P(
    Addresses, XlsxCellResolution,
    testing::Values(
        CellCase{"CellsAndRowsWithoutR",
                 "<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row>",
                 {{1, 1, CellValue::Number(1)}, {1, 2, CellValue::Number(2)}, {2, 1, CellValue::Number(3)}}},
        CellCase{
            "MixedR",
            R"(<row r="3"><c r="C3"><v>1</v></c><c><v>2</v></c></row><row><c r="B4"><v>3</v></c><c><v>4</v></c></row>)",
            {{3, 3, CellValue::Number(1)},
             {3, 4, CellValue::Number(2)},
             {4, 2, CellValue::Number(3)},
             {4, 3, CellValue::Number(4)}}},
        CellCase{"LowerCaseReference",
                 R"(<row r="2"><c r="b2"><v>5</v></c></row>)",
                 {{2, 2, CellValue::Number(5)}}},
        CellCase{"ColumnsBeyondIVAreKept",
                 R"(<row r="1"><c r="IW1"><v>1</v></c><c r="XFD1"><v>2</v></c></row>)",
                 {{1, 257, CellValue::Number(1)}, {1, 16384, CellValue::Number(2)}}},
        CellCase{"LastRow",
                 R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row>)",
                 {{1048576, 1, CellValue::Number(1)}}},
        CellCase{"PrefixedElements",
                 R"(<x:row r="1"><x:c r="A1"><x:v>7</x:v></x:c></x:row>)",
                 {{1, 1, CellValue::Number(7)}}}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// The s attribute is a zero-based index into cellXfs, which then points to a font and a number
// format: s="2" leads to font 1, the bold one, and s="3" to format 164, "0.000". The list has six
// entries, so 99 lies beyond it.
TEST(XlsxCellStyles, GiveFormatCodeAndBold) {
  const RecordingSink sink = ReadSheet(
      R"(<row r="1"><c r="A1" s="2" t="s"><v>0</v></c><c r="B1" s="3"><v>2.5</v></c><c r="C1" s="4"><v>1</v></c><c r="D1" s="99"><v>1</v></c></row>)");
  EXPECT_TRUE(sink.find(0, 1, 1)->bold);
  EXPECT_EQ(sink.find(0, 1, 1)->numberFormat, "General");
  EXPECT_EQ(sink.find(0, 1, 2)->numberFormat, "0.000");
  EXPECT_FALSE(sink.find(0, 1, 2)->bold);
  EXPECT_FALSE(sink.find(0, 1, 3)->bold) << "<b val=\"0\"/> is not bold";
  EXPECT_EQ(sink.find(0, 1, 4)->numberFormat, "General") << "a style index beyond the list is the default";
}

// The dimension claims the sheet is A1 alone while the row holds E5. The cell must still arrive,
// so the declared range may not limit what is read.
TEST(XlsxCellStyles, DimensionIsNotTrusted) {
  const RecordingSink sink =
      ReadSheet(R"(<row r="5"><c r="E5"><v>1</v></c></row>)", false, 1000, R"(<dimension ref="A1:A1"/>)");
  ASSERT_NE(sink.find(0, 5, 5), nullptr);
}

// The message is a fragment that may stand anywhere in the description; the fixed beginning is
// checked separately.
struct BadSheetCase {
  const char* name;
  std::string sheetData;
  std::string message;
};

void PrintTo(const BadSheetCase& c, std::ostream* os) {
  *os << c.name;
}

class XlsxBadCells : public testing::TestWithParam<BadSheetCase> {};

TEST_P(XlsxBadCells, StopWithAClearError) {
  try {
    // A budget of 3 suits all the cases: only MoreCellsThanTheBudget has a fourth cell, the others
    // have one or two and fail for their own reason.
    ReadSheet(GetParam().sheetData, false, 3);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find(GetParam().message), std::string::npos) << e.description();
    // rfind with position 0 can match only at the start, so this is a starts-with test: each
    // message must open with the file and the sheet.
    EXPECT_EQ(e.description().rfind("\"t.xlsx\" cannot be read: sheet \"Data\" ", 0), 0u) << e.description();
  }
}

// Most cases sit one step past a limit: row 1,048,577, column XFE, a cell without r after XFD,
// index 5 in a table whose last index is 4. HugeColumnLetters guards the arithmetic instead: read
// as a base-26 number, its letters exceed 64 bits, so the column check must not depend on a sum
// that has wrapped around.
INSTANTIATE_TEST_SUITE_P(
    Cases, XlsxBadCells,
    testing::Values(
        BadSheetCase{"RowBeyond", R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)",
                     "has a cell beyond the last row of a worksheet (1,048,576): A1048577"},
        BadSheetCase{"ColumnBeyond", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)",
                     "has a cell beyond the last column of a worksheet (XFD): XFE1"},
        BadSheetCase{"HugeColumnLetters", R"(<row r="1"><c r="ZZZZZZZZZZZZZZZZZZZZ1"><v>1</v></c></row>)",
                     "beyond the last column"},
        BadSheetCase{"RowElementBeyond", R"(<row r="2000000"><c><v>1</v></c></row>)",
                     "has a row beyond the last row of a worksheet (1,048,576): 2000000"},
        BadSheetCase{"ImplicitColumnsRunOut", "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>",
                     "has more columns than a worksheet (16,384)"},
        BadSheetCase{"MalformedReference", R"(<row r="1"><c r="1A"><v>1</v></c></row>)",
                     "has a malformed cell reference \"1A\""},
        BadSheetCase{"SharedStringIndexOutOfRange", R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)",
                     "cell A1 refers to shared string 5, but the workbook has only 5 shared strings"},
        BadSheetCase{"SharedStringIndexNotANumber", R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)",
                     "refers to shared string -1"},
        BadSheetCase{"MoreCellsThanTheBudget",
                     "<row><c><v>1</v></c><c><v>2</v></c><c><v>3</v></c><c><v>4</v></c></row>",
                     "takes the workbook beyond 3 cells, more than can be read"}),
    [](const testing::TestParamInfo<BadSheetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlrs
