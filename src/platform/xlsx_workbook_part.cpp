/*
 * Fills the workbook info from start tags alone, adding sheets in the order they appear and
 * keeping the defaults for elements that are absent.
 */
#include "platform/xlsx_workbook_part.h"

#include <cstdlib>
#include <string>

#include "base/text.h"

namespace vlrs {

bool XmlTrue(std::string_view value) {
  return value == "1" || EqualsIgnoreCaseAscii(value, "true");
}

void XlsxWorkbookHandler::startElement(std::string_view name, const XmlAttributes& atts) {
  if (name == "workbookPr") {
    out_.date1904 = XmlTrue(atts.get("date1904").value_or(""));
  } else if (name == "sheet") {
    XlsxSheetEntry entry;
    entry.name = std::string(atts.get("name").value_or(""));
    // Attributes are matched by local name, so "r:id" is found as "id".
    entry.relationshipId = std::string(atts.get("id").value_or(""));
    const std::string_view state = atts.get("state").value_or("visible");
    entry.hidden = state == "hidden" || state == "veryHidden";
    out_.sheets.push_back(std::move(entry));
  } else if (name == "workbookView") {
    const auto tab = atts.get("activeTab");
    if (tab) {
      const long n = std::strtol(std::string(*tab).c_str(), nullptr, 10);
      // A number outside 0 to 65535 leaves activeTab as it was; text without leading digits reads
      // as 0.
      if (n >= 0 && n < 65536) out_.activeTab = static_cast<int>(n);
    }
  } else if (name == "definedName") {
    out_.hasDefinedNames = true;
  }
}

}  // namespace vlrs
