// One worksheet part against a fixed set of shared strings and styles, in both date systems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/workbook_features.h"
#include "platform/xlsx_sheet_part.h"
#include "platform/xlsx_xml.h"
#include "support/checking_sink.h"
#include "support/fuzz_file.h"

namespace {

vlrs::XlsxStyles FixedStyles() {
  vlrs::XlsxStyles styles;
  styles.cellStyles.push_back({"General", false, false});
  styles.cellStyles.push_back({"m/d/yyyy", true, false});
  styles.cellStyles.push_back({"0.00", false, true});
  styles.cellStyles.push_back({"[h]:mm:ss", true, false});
  return styles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vlrs::SharedStringTable sharedStrings = {"alpha", "", "\xC3\xA9t\xC3\xA9", "#B#"};
  static const vlrs::XlsxStyles styles = FixedStyles();
  const std::string_view xml = vlrs::fuzz::AsText(data, size);
  for (const bool date1904 : {false, true}) {
    vlrs::XlsxSheetContext context{sharedStrings, styles, date1904, "fuzz.xlsx", "Sheet1"};
    vlrs::fuzz::CheckingSink sink;
    sink.beginSheet("Sheet1");
    vlrs::WorkbookFeatures features;
    std::uint64_t budget = 100'000;
    vlrs::XlsxSheetHandler handler(context, sink, features, budget);
    try {
      vlrs::ParseXmlText(xml, handler, "fuzz.xlsx", "xl/worksheets/sheet1.xml");
    } catch (const vlrs::RuntimeError&) {
    }
  }
  return 0;
}
