#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/xlsx_xml.h"

namespace vlrs {

// One <sheet> of workbook.xml, in workbook order.
struct XlsxSheetEntry {
  std::string name;
  std::string relationshipId;
  bool hidden = false;  // state="hidden" or "veryHidden"
};

struct XlsxWorkbookInfo {
  bool date1904 = false;
  std::vector<XlsxSheetEntry> sheets;
  bool hasDefinedNames = false;
  int activeTab = 0;  // 0-based position of the sheet shown first
};

// Collects the sheet list and the date system of the workbook part.
class XlsxWorkbookHandler : public XmlContentHandler {
 public:
  explicit XlsxWorkbookHandler(XlsxWorkbookInfo& out) : out_(out) {}
  void startElement(std::string_view name, const XmlAttributes& atts) override;
  void endElement(std::string_view) override {}
  void characters(std::string_view) override {}

 private:
  XlsxWorkbookInfo& out_;
};

// An OOXML boolean attribute: "1" or "true" (any case) is true.
bool XmlTrue(std::string_view value);

}  // namespace vlrs
