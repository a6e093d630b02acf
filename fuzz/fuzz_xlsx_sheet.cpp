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
#include "support/sheet_fixture.h"

// Parses the same worksheet XML twice, once per date system, with a new sink, feature record and
// cell budget each time, so the second pass inherits nothing from the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& sharedStrings = vlrs::fuzz::FixedSharedStrings();
  const vlrs::XlsxStyles& styles = vlrs::fuzz::FixedStyles();
  const std::string_view xml = vlrs::fuzz::AsText(data, size);
  for (const bool date1904 : {false, true}) {
    vlrs::XlsxSheetContext context{*sharedStrings, styles, date1904, "fuzz.xlsx", "Sheet1"};
    vlrs::fuzz::CheckingSink sink;
    sink.sharedStrings(sharedStrings);
    // The sheet must be open before parsing, because CheckingSink aborts on a cell or column width
    // that comes before any sheet.
    sink.beginSheet("Sheet1");
    vlrs::WorkbookFeatures features;
    std::uint64_t budget = 100'000;
    vlrs::XlsxSheetHandler handler(context, sink, features, budget);
    try {
      // A RuntimeError is an accepted refusal. A broken sink contract calls abort, so this catch
      // cannot hide it.
      vlrs::ParseXmlText(xml, handler, "fuzz.xlsx", "xl/worksheets/sheet1.xml");
    } catch (const vlrs::RuntimeError&) {
    }
  }
  return 0;
}
