// The content scanner that reads a worksheet's <sheetData> against expat reading the same part: the
// same cells, the same features and the same error, for every way of cutting the part into chunks.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/xlsx_sheet_part.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_xml.h"
#include "platform/xml_content_scanner.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

// Parses each document with expat alone and with the content scanner switched on, and requires the
// same result from both. Read compares at the level of cells, through the sheet handler, while
// Events logs the raw parser events, which also covers what the handler ignores or stops at.
// ReadsAsExpatDoes takes one expat run as the reference and repeats the scanned run for several
// chunk sizes. Of the last two tests, one drives XmlContentScanner directly on cut-off input and
// the other pins an error position to literal numbers.
constexpr std::size_t kDefaultChunk = std::size_t{1} << 18;

// The position in the list is the style index that cells use: s="1" selects the m/d/yyyy entry.
XlsxStyles TwoStyles() {
  XlsxStyles styles;
  styles.cellStyles.push_back({"General", false, false});
  styles.cellStyles.push_back({"m/d/yyyy", true, false});
  return styles;
}

// Everything the two ways of reading are compared on. After an error the cells recorded up to that
// point are still kept, so both must also stop after the same cell.
struct Outcome {
  std::map<std::pair<int, int>, CellData> cells;
  WorkbookFeatures features;
  std::string error;  // empty when the part was read
  // Bytes read by the scanner; it stays 0 when expat reads the whole part.
  std::size_t scanned = 0;
};

// Turns a read into a comparable value: a RuntimeError becomes text in the outcome instead of
// ending the test, so refused documents are compared just like accepted ones.
Outcome Read(const std::string& xml, bool scan, std::size_t chunkBytes) {
  // Two strings, so index 1 is the last valid one and the 2 in SharedStringBeyondTheTable is the
  // first invalid one.
  static const auto strings = std::make_shared<const SharedStringTable>(SharedStringTable{"zero", "one"});
  static const XlsxStyles styles = TwoStyles();
  Outcome out;
  RecordingSink sink;
  sink.sharedStrings(strings);
  sink.beginSheet("Data");
  // Large enough for the ordinary cases and below the 60 cells of CellBudgetSpent.
  std::uint64_t budget = 50;
  XlsxSheetContext context{*strings, styles, false, "t.xlsx", "Data", budget};
  XlsxSheetHandler handler(context, sink, out.features, budget);
  XmlParseOptions options;
  options.scannedElement = scan ? "sheetData" : "";
  options.chunkBytes = chunkBytes;
  // Points into the outcome, so the count survives even when the parse throws.
  options.scannedBytes = &out.scanned;
  try {
    ParseXmlText(xml, handler, "t.xlsx", "xl/worksheets/sheet1.xml", options);
  } catch (const RuntimeError& e) {
    out.error = e.description();
  }
  // Placed after the catch so that cells delivered before a fault are part of the outcome.
  out.cells = sink.sheets.at(0).cells;
  return out;
}

// Every event as text, adjacent texts joined (the parsers cut text in different places). Text is
// written down at the event after it, so text just before a fault, which expat may or may not have
// handed on by then depending on where its input was cut, is left out.
class EventLog : public XmlContentHandler {
 public:
  // Pending text is written out first, which puts it before the tag that ended it, and then
  // cleared so that it is not logged again. Attribute values are bracketed so that empty values
  // and white space at their edges show up in a comparison.
  void startElement(std::string_view name, const XmlAttributes& attributes) override {
    log += text + "<" + std::string(name);
    text.clear();
    attributes.forEach([&](std::string_view n, std::string_view v) {
      log += " " + std::string(n) + "=[" + std::string(v) + "]";
    });
    log += ">";
  }
  void endElement(std::string_view name) override {
    log += text + "</" + std::string(name) + ">";
    text.clear();
  }
  // Only collects; the next start or end tag moves the text to the log. However often a parser
  // splits "abc", the log reads the same.
  void characters(std::string_view more) override { text += more; }
  std::string log;
  std::string text;
};

// No cell rules apply here, so documents such as BadCellReference are read to their end and
// compared in full, although Read stops at the bad cell.
std::string Events(const std::string& xml, bool scan, std::size_t chunkBytes) {
  EventLog events;
  XmlParseOptions options;
  options.scannedElement = scan ? "sheetData" : "";
  options.chunkBytes = chunkBytes;
  try {
    ParseXmlText(xml, events, "t.xlsx", "xl/worksheets/sheet1.xml", options);
  } catch (const RuntimeError& e) {
    // The error is appended to the events, so a single string comparison covers both. Text still
    // waiting in events.text does not enter the log.
    events.log += "\n" + e.description();
  }
  return events.log;
}

constexpr const char* kOpen = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:C3"/><sheetData>)";
// Elements after sheetData show that expat takes over correctly once the scanned content ends.
constexpr const char* kClose = "</sheetData><mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>";

std::string Sheet(const std::string& sheetData) {
  return kOpen + sheetData + kClose;
}

// One whole document, not just row markup, so that cases can also vary the declaration, the
// encoding and the prefixes, or stop in the middle.
struct ScanCase {
  const char* name;
  std::string xml;
  // The scanner reads some of it (false: expat alone must); not checked where the handler stops the
  // read from within the scanner.
  std::optional<bool> scannerReads;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name;
}

class ContentScanner : public testing::TestWithParam<ScanCase> {};

TEST_P(ContentScanner, ReadsAsExpatDoes) {
  const ScanCase& c = GetParam();
  // The reference is read once, in default-sized chunks; the cells and the error from every
  // scanned run must equal it.
  const Outcome expected = Read(c.xml, false, kDefaultChunk);
  // Makes sure the reference comes from expat alone. If the scanner had taken part, the test would
  // compare it with itself.
  EXPECT_EQ(expected.scanned, 0u);
  // The default of 262,144 bytes holds even the longest document, about 230,000 bytes, in one
  // piece. A size of 1 puts a cut between every two bytes, and the other small sizes make cuts
  // fall at varying places inside tags, references and multi-byte characters.
  for (const std::size_t chunk :
       {kDefaultChunk, std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{7}, std::size_t{64}}) {
    const Outcome got = Read(c.xml, true, chunk);
    EXPECT_EQ(got.error, expected.error) << "chunks of " << chunk;
    EXPECT_EQ(got.cells, expected.cells) << "chunks of " << chunk;
    EXPECT_EQ(got.features, expected.features) << "chunks of " << chunk;
    // Compared at equal chunk sizes, unlike the outcomes above, so expat too is run on each way of
    // cutting.
    EXPECT_EQ(Events(c.xml, true, chunk), Events(c.xml, false, chunk)) << "chunks of " << chunk;
    if (c.scannerReads) {
      // Without this a scanner that left everything to expat would pass every comparison. Where
      // the case says false, the count must be exactly zero.
      EXPECT_EQ(got.scanned > 0, *c.scannerReads) << got.scanned << " bytes scanned in chunks of " << chunk;
    }
  }
}

// Row 4 mixes cells with and without r: after A4, the error cell takes column B and the empty c
// element column C, before D4 is named outright. The shared formula defined in A3 as B1+1 is only
// referred to in A4, one row down, where it reads B2+1.
const std::string kCells =
    R"(<row r="1" spans="1:3"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>45000</v></c>)"
    R"(<c r="C1" t="inlineStr"><is><r><t>Ri</t></r><r><rPr><b/></rPr><t xml:space="preserve">ch </t></r></is></c></row>)"
    R"(<row r="2"><c r="A2"><f>SUM(B1:B1)</f><v>45000</v></c><c r="B2" t="str"><f>"x"</f><v>x</v></c>)"
    R"(<c r="C2" t="b"><v>1</v></c></row><row r="3"><c r="A3"><f t="shared" ref="A3:A4" si="0">B1+1</f><v>2</v></c></row>)"
    R"(<row r="4"><c r="A4"><f t="shared" si="0"/><v>3</v></c><c t="e"><v>#N/A</v></c><c/><c r="D4" s="1"/></row>)";

// The expected flag says whether any bytes were scanned, not whether the document is valid.
// CdataGoesToExpat is true because the scanner has read A1 before it meets the CDATA section.
// UnquotedAttribute is false because the fault is in the very first tag, while LessThanInAttribute
// has a sound row tag ahead of it. Utf16 passes its length, 10, because the literal contains zero
// bytes that would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentScanner,
    testing::Values(
        ScanCase{"CellsOfEveryType", Sheet(kCells), true},
        ScanCase{
            "PrefixedNames",
            R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
            R"(<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>p</x:t></x:is></x:c><x:c r="B1"><x:v>2</x:v></x:c></x:row>)"
            R"(</x:sheetData><x:mergeCells><x:mergeCell ref="A1:B1"/></x:mergeCells></x:worksheet>)",
            true},
        ScanCase{"AttributesInAnyOrderEitherQuoteAnySpace",
                 Sheet("<row\tr = '2' ><c t='inlineStr'\n r=\"B2\"  s='0' ><is><t>q</t></is></c><c s=\"1\" "
                       "r='C2'><v>1</v></c></row >"),
                 true},
        ScanCase{
            "ReferencesInTextAndAttributes",
            Sheet(
                R"(<row r="1"><c r="&#65;1" t="inlineStr"><is><t>a&amp;b &lt;&gt; &quot;&apos; &#233;&#x4E2D;&#x1F600; &#10;&#13;&#9;</t></is></c>)"
                R"(<c r="B1" t="str"><f>IF(A1&gt;1,"&lt;&amp;","")</f><v>&lt;</v></c><c r="C1" t="&#x69;nlineStr"><is><t>x</t></is></c></row>)"),
            true},
        ScanCase{"WhiteSpaceInAttributeValues",
                 Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\" "
                       "foo=\"a\tb\nc&#9;&#13;&#10;&lt;\"><is><t>t</t></is></c></row>"),
                 true},
        ScanCase{"MultiByteText",
                 Sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD "
                       "\xF0\x9F\x98\x80 \xEF\xBF\xBD</t></is></c></row>"),
                 true},
        ScanCase{"PrettyPrinted",
                 Sheet("\n  <row r=\"1\">\n    <c r=\"A1\">\n      <v>1</v>\n    </c>\n  </row>\n"), true},
        ScanCase{
            "CarriageReturnsInTagsAndValues",
            Sheet("\r\n<row\r\nr=\"1\"\r><c r=\"A1\" foo=\"x\r\ny\rz\r\r\n\" t=\"inlineStr\"><is><t>\r\r\n"
                  "\r</t></is></c></row>\r"),
            true},
        ScanCase{"MismatchedTagAfterCarriageReturns",
                 Sheet("\r\n<row r=\"1\">\r\n<c r=\"A1\"><v>1\r\r</c></row>"), true},
        // A cell read whole (<c ...><v>text</v></c>) and shapes just short of one.
        ScanCase{
            "CellsReadWhole",
            Sheet(
                R"(<row r="1"><c r="A1" s="1"><v>45000.5</v></c><c r="B1" t="s"><v>1</v></c>)"
                R"(<c r="C1" t="str"><v></v></c>)"
                "<c r=\"D1\" t=\"str\"><v>a\tb\nc</v></c>"
                R"(<c t="b"><v>1</v></c></row>)"
                R"(<row r="2"><c>7</c></row><row r="3"><c r="A3"><x:v>8</x:v></c><c r="B3"><v x="1">9</v></c>)"
                R"(<c r="C3"><v>1</v><v>2</v></c><c r="D3" t="str"><v>&amp;</v></c><c r="E3"><v>3</v> </c></row>)"
                R"(<row r="4"><c r="A4" t="s"><v>0</v></c></row>)"),
            true},
        ScanCase{"SharedStringBeyondTheTable",
                 Sheet(R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>2</v></c></row>)"),
                 std::nullopt},
        ScanCase{"MismatchedEndOfAChild",
                 Sheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</w></c></row>)"), true},
        ScanCase{"MismatchedEndOfACell",
                 Sheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></d></row>)"), true},
        ScanCase{"CellCutShortAtTheEnd",
                 std::string(kOpen) + R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v>)", true},
        ScanCase{"CarriageReturns",
                 Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>\r\n<row r=\"2\"><c r=\"A2\" "
                       "t=\"inlineStr\"><is><t>a\r\nb\rc</t></is></c></row>"),
                 true},
        ScanCase{
            "CdataGoesToExpat",
            Sheet(
                R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="inlineStr"><is><t><![CDATA[<b>&amp;]]></t></is></c><c r="C1"><v>3</v></c></row>)"),
            true},
        ScanCase{
            "CommentsAndInstructionsGoToExpat",
            Sheet(R"(<row r="1"><c r="A1"><v>1</v></c><!-- note --><c r="B1"><?pi x?><v>2</v></c></row>)"),
            true},
        ScanCase{
            "LatinOneDeclared",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
            "t=\"inlineStr\"><is><t>\xE9</t></is></c></row></sheetData></worksheet>",
            false},
        ScanCase{"Utf16", std::string("\xFF\xFE<\0w\0/\0>\0", 10), false},
        ScanCase{"EmptySheetData",
                 "<worksheet><sheetData/><mergeCells><mergeCell ref=\"A1:B1\"/></mergeCells></worksheet>",
                 false},
        ScanCase{"BadCellReference",
                 Sheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="1A"><v>2</v></c></row>)"), std::nullopt},
        ScanCase{
            "TooLongText",
            Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>" + std::string(230'000, 'x') + "</v></c></row>"),
            std::nullopt},
        ScanCase{"CellBudgetSpent", Sheet([] {
                   // Sixty rows of one cell each against the budget of 50 in Read, so the handler
                   // stops the read partway through the rows.
                   std::string rows;
                   for (int r = 1; r <= 60; ++r) rows += "<row><c><v>" + std::to_string(r) + "</v></c></row>";
                   return rows;
                 }()),
                 std::nullopt},
        ScanCase{"HugeAttribute",
                 Sheet("<row r=\"1\"><c r=\"A1\" x=\"" + std::string(70'000, 'a') + "\"><v>1</v></c></row>"),
                 true},
        // What expat refuses, with its line and column.
        ScanCase{"MismatchedTag",
                 Sheet("<row r=\"1\"><c r=\"A1\" "
                       "t=\"inlineStr\"><is><t>\xC3\xA9\xC3\xA9\n\xE4\xB8\xAD</is></c></row>"),
                 true},
        ScanCase{"MismatchedTagAfterLongMultiByteText",
                 Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>" +
                       [] {
                         std::string text;
                         // Each round adds 10 bytes but only 4 characters, so after 40 rounds a
                         // column counted in bytes would be 240 too high. The "a" is a literal of
                         // its own because, written directly after \xAD, it would be taken as a
                         // further hex digit of that escape.
                         for (int i = 0; i < 40; ++i)
                           text +=
                               "\xC3\xA9\xE4\xB8\xAD"
                               "a"
                               "\xF0\x9F\x98\x80";
                         return text;
                       }() +
                       "</c></row>"),
                 true},
        ScanCase{"DuplicateAttribute",
                 Sheet(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" r="C1"><v>1</v></c></row>)"), true},
        ScanCase{"AttributesNotApart", Sheet(R"(<row r="1"><c r="A1"t="s"><v>1</v></c></row>)"), true},
        ScanCase{"UnquotedAttribute", Sheet(R"(<row r=1><c><v>1</v></c></row>)"), false},
        ScanCase{"LessThanInAttribute", Sheet(R"(<row r="1"><c r="<"><v>1</v></c></row>)"), true},
        ScanCase{"UndefinedEntity", Sheet(R"(<row r="1"><c r="A1"><v>&nbsp;</v></c></row>)"), true},
        ScanCase{"AmpersandAlone", Sheet(R"(<row r="1"><c r="A1" t="str"><v>a & b</v></c></row>)"), true},
        ScanCase{"InvalidCharacterReference", Sheet(R"(<row r="1"><c r="A1" t="str"><v>&#1;</v></c></row>)"),
                 true},
        ScanCase{"LeadingZerosInReference",
                 Sheet(R"(<row r="1"><c r="A1" t="str"><v>&#00000065;</v></c></row>)"), true},
        ScanCase{"ControlCharacter", Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\x01</v></c></row>"),
                 true},
        ScanCase{"InvalidUtf8", Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\xC3(</v></c></row>"), true},
        ScanCase{"Surrogate", Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xED\xA0\x80</v></c></row>"),
                 true},
        ScanCase{"NotACharacter", Sheet("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xEF\xBF\xBF</v></c></row>"),
                 true},
        ScanCase{"CdataEndInText", Sheet(R"(<row r="1"><c r="A1" t="str"><v>a]]>b</v></c></row>)"), true},
        ScanCase{"BracketsInText",
                 Sheet(R"(<row r="1"><c r="A1" t="str"><f>[1]Sheet1!A1</f><v>]]</v></c></row>)"), true},
        ScanCase{"NonAsciiName", Sheet("<row r=\"1\"><c\xC3\xA9 r=\"A1\"/><c r=\"B1\"><v>1</v></c></row>"),
                 true},
        ScanCase{"UnclosedSheetData", std::string(kOpen) + "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                 true},
        ScanCase{"TruncatedInATag", std::string(kOpen) + "<row r=\"1\"><c r=\"A1", true},
        ScanCase{"JunkAfterTheDocument", Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>") + "<x/>", true},
        ScanCase{"EndTagWithSpace", Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v ></c ></row>"), true},
        ScanCase{"StrayEndTag", Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></row>"), true}));

// The bytes a chunk holds may be followed in memory by the next chunk's: nothing past them is read.
TEST(ContentScanner, ReadsNothingPastTheBytesItIsGiven) {
  // A complete cell of 22 bytes followed by a complete shared string item, so both shapes that can
  // be read whole are cut at every position.
  const std::string whole = R"(<c r="A1"><v>1</v></c><si><t>x</t></si>)";
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    EventLog events;
    // The scanner starts inside sheetData, as if the tags of these two elements had already been
    // read.
    XmlContentScanner scanner(events, {"worksheet", "sheetData"});
    // The view ends at the cut, but the rest of the text still follows it in memory. A read past
    // the end would therefore find plausible bytes and show up as an event too many.
    const auto result = scanner.scan(std::string_view(whole).substr(0, cut), false);
    EXPECT_LE(result.consumed, cut);
    // Holds even for the full text, because sheetData is still open and its end tag has not come.
    EXPECT_EQ(result.stop, XmlContentScanner::Stop::NeedMore) << "cut at " << cut;
    // The position of the item equals the length of the cell, 22. At a cut of 21 the cell lacks
    // only its final bracket, and its end event must not appear yet.
    const bool cellWhole = cut >= whole.find("<si>");
    EXPECT_EQ(events.log.find("</c>") != std::string::npos, cellWhole) << "cut at " << cut;
  }
}

TEST(ContentScanner, NamesTheLineAndColumnOfMalformedXml) {
  const Outcome got =
      Read(Sheet("\n<row r=\"1\"><c r=\"A1\" t=\"str\"><v>\xC3\xA9\xC3\xA9</c></row>"), true, 3);
  // Shows that the scanner had read part of the document before the error was raised.
  EXPECT_GT(got.scanned, 0u);
  EXPECT_EQ(got.error,
            "\"t.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml is not well-formed XML (line 3, "
            "column 36: "
            "mismatched tag).");
}

}  // namespace
}  // namespace vlrs
