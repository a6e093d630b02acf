// Package rules: relationship targets, relationship part names, relationship types, and the XML
// reader's refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "platform/xlsx_package.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_workbook_part.h"
#include "platform/xlsx_xml.h"
#include "platform/zip_archive.h"

namespace vlrs {
namespace {

// source is the part that holds the relationship, and an empty source stands for the package
// itself.
struct TargetCase {
  const char* source;
  const char* target;
  const char* part;
};

class PartTargets : public testing::TestWithParam<TargetCase> {};

TEST_P(PartTargets, ResolveToPartNames) {
  EXPECT_EQ(ResolvePartTarget(GetParam().source, GetParam().target), GetParam().part) << GetParam().target;
}

// A relative target starts from the folder of its source, and a leading slash starts from the
// package root. Backslashes count as slashes, empty and "." segments drop out, and ".." stops at
// the root: from xl/ three steps up still give x.xml.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartTargets,
    testing::Values(TargetCase{"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
                    TargetCase{"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
                    TargetCase{"xl/worksheets/sheet1.xml", "../drawings/drawing1.xml",
                               "xl/drawings/drawing1.xml"},
                    TargetCase{"", "xl/workbook.xml", "xl/workbook.xml"},
                    TargetCase{"xl/workbook.xml", "./worksheets/../worksheets/s.xml", "xl/worksheets/s.xml"},
                    TargetCase{"xl/workbook.xml", "..\\..\\..\\x.xml", "x.xml"},
                    TargetCase{"xl/workbook.xml", "worksheets//sheet2.xml", "xl/worksheets/sheet2.xml"}));

// The name is built by putting _rels/ before the last segment and .rels after it. With an empty
// source nothing is left between the two, which gives _rels/.rels.
TEST(PackageParts, RelationshipPartNames) {
  EXPECT_EQ(RelationshipsPartOf(""), "_rels/.rels");
  EXPECT_EQ(RelationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(RelationshipsPartOf("/xl/worksheets/sheet1.xml"), "xl/worksheets/_rels/sheet1.xml.rels");
}

TEST(PackageParts, PartNamesFoldCaseAndLeadingSlash) {
  EXPECT_EQ(FoldPartName("/XL/Worksheets/Sheet1.XML"), "xl/worksheets/sheet1.xml");
}

// The wanted name must match the whole last segment of the URI: chartsheet ends in "sheet" yet is
// refused. The bare word without a relationship namespace is refused too.
TEST(PackageParts, RelationshipTypesOfBothFlavours) {
  EXPECT_TRUE(IsRelationshipType(
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet", "worksheet"));
  EXPECT_TRUE(
      IsRelationshipType("http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet", "worksheet"));
  EXPECT_FALSE(IsRelationshipType(
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet", "sheet"));
  EXPECT_FALSE(IsRelationshipType("worksheet", "worksheet"));
}

// Sheets keep the order of their elements, not of sheetId, so B with id 2 stays first. activeTab
// counts from 0 in that order, and veryHidden counts as hidden.
TEST(WorkbookPart, SheetsInOrderDateSystemActiveTab) {
  XlsxWorkbookInfo info;
  XlsxWorkbookHandler handler(info);
  ParseXmlText(
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
         <workbookPr date1904="true"/><bookViews><workbookView activeTab="1"/></bookViews>
         <sheets><sheet name="B" sheetId="2" r:id="rId7"/><sheet name="A" sheetId="1" state="veryHidden" r:id="rId1"/></sheets>
         <definedNames><definedName name="x">B!$A$1</definedName></definedNames></workbook>)",
      handler, "t.xlsx", "xl/workbook.xml");
  EXPECT_TRUE(info.date1904);
  EXPECT_EQ(info.activeTab, 1);
  EXPECT_TRUE(info.hasDefinedNames);
  ASSERT_EQ(info.sheets.size(), 2u);
  EXPECT_EQ(info.sheets[0].name, "B");
  EXPECT_EQ(info.sheets[0].relationshipId, "rId7");
  EXPECT_FALSE(info.sheets[0].hidden);
  EXPECT_TRUE(info.sheets[1].hidden);
}

// The same element names occur in several sections. Counting the two xf of cellStyleXfs would give
// five styles and shift the index that cells refer to, and taking the numFmt inside dxf would turn
// code 170 from "0.0%" into "@".
TEST(StylesPart, OnlyCellXfsCountAndCustomCodesWin) {
  XlsxStyles styles;
  XlsxStylesHandler handler(styles);
  ParseXmlText(
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
         <numFmts><numFmt numFmtId="14" formatCode="dd/mm/yyyy"/><numFmt numFmtId="170" formatCode="0.0%"/></numFmts>
         <fonts><font/><font><b val="true"/></font></fonts>
         <fills><fill/><fill/><fill><patternFill patternType="solid"/></fill></fills>
         <cellStyleXfs><xf numFmtId="170" fontId="1"/><xf numFmtId="170" fontId="1"/></cellStyleXfs>
         <cellXfs><xf numFmtId="14" fontId="1"/><xf numFmtId="170"/><xf numFmtId="4"/></cellXfs>
         <dxfs><dxf><numFmt numFmtId="170" formatCode="@"/><font><b/></font></dxf></dxfs></styleSheet>)",
      handler, "t.xlsx", "xl/styles.xml");
  // finish comes after the whole part is parsed and before cellStyles is read.
  handler.finish();
  ASSERT_EQ(styles.cellStyles.size(), 3u);
  EXPECT_EQ(styles.cellStyles[0].formatCode, "dd/mm/yyyy");
  EXPECT_TRUE(styles.cellStyles[0].isDate);
  EXPECT_TRUE(styles.cellStyles[0].bold);
  EXPECT_EQ(styles.cellStyles[1].formatCode, "0.0%");
  EXPECT_FALSE(styles.cellStyles[1].isDate);
  // This xf names no fontId, so it falls back to font 0, which is plain.
  EXPECT_FALSE(styles.cellStyles[1].bold);
  // Id 4 has no numFmt in the part, so its code comes from the built-in formats; id 14 above shows
  // that a code in the part wins over the built-in one.
  EXPECT_EQ(styles.cellStyles[2].formatCode, "#,##0.00");
  EXPECT_TRUE(styles.hasFillsOrBorders);
}

// The throw comes before the increment, so elements holds only the starts seen before a boom.
class CountingHandler : public XmlContentHandler {
 public:
  void startElement(std::string_view name, const XmlAttributes&) override {
    if (name == "boom") throw std::runtime_error("handler failed");
    ++elements;
  }
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}
  int elements = 0;
};

// Only RuntimeError is turned into text; another exception type leaves the function and fails the
// test. "no error" contains none of the expected phrases, so a document that parses by mistake
// fails the checks as well.
std::string ParseError(const std::string& xml) {
  CountingHandler handler;
  try {
    ParseXmlText(xml, handler, "t.xlsx", "xl/worksheets/sheet1.xml");
  } catch (const RuntimeError& e) {
    return e.description();
  }
  return "no error";
}

// The second document uses no entity at all, so the declaration alone must be enough for the
// refusal.
TEST(XmlReader, RefusesDocumentTypeDeclarations) {
  EXPECT_EQ(
      ParseError("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"),
      "\"t.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml contains a document type declaration, "
      "which workbook files never have.");
  EXPECT_NE(ParseError("<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>").find("document type declaration"),
            std::string::npos);
}

TEST(XmlReader, NamesTheLineOfMalformedXml) {
  EXPECT_EQ(ParseError("<a>\n<b></a>"),
            "\"t.xlsx\" cannot be read: the part xl/worksheets/sheet1.xml is not well-formed XML (line 2, "
            "column 5: mismatched tag).");
  EXPECT_NE(ParseError("<a>&undefined;</a>").find("undefined entity"), std::string::npos);
  EXPECT_NE(ParseError("").find("not well-formed XML"), std::string::npos);
}

// Only the outer element is counted: boom throws before its increment, and a count of 2 would mean
// that parsing went on to the element after it.
TEST(XmlReader, HandlerExceptionsComeOutUnchanged) {
  CountingHandler handler;
  EXPECT_THROW(ParseXmlText("<a><boom/><c/></a>", handler, "t.xlsx", "p.xml"), std::runtime_error);
  EXPECT_EQ(handler.elements, 1);
}

TEST(XmlReader, TakesTheEncodingThePartDeclares) {
  CountingHandler handler;
  // "<a><b/></a>" in UTF-16LE with its byte-order mark.
  static const char kUtf16[] = "\xFF\xFE<\0a\0>\0<\0b\0/\0>\0<\0/\0a\0>\0";
  // The length is given because the text is full of zero bytes; built from the pointer alone, the
  // string would end after three bytes. The 1 taken off is the literal's own terminator, while the
  // last written zero is half of the final character.
  const std::string utf16(kUtf16, sizeof kUtf16 - 1);
  ParseXmlText(utf16, handler, "t.xlsx", "p.xml");
  EXPECT_EQ(handler.elements, 2);
}

// The text is 800,007 bytes long. An element lost or seen twice where one chunk meets the next
// would change the count of 100,000 inner elements plus the outer one.
TEST(XmlReader, LargeTextIsFedInChunks) {
  CountingHandler handler;
  std::string xml = "<a>";
  for (int i = 0; i < 100000; ++i) xml += "<b>x</b>";
  xml += "</a>";
  ParseXmlText(xml, handler, "t.xlsx", "p.xml");
  EXPECT_EQ(handler.elements, 100001);
}

}  // namespace
}  // namespace vlrs
