// The workbook part: sheet list, date system, active sheet.
#include <cstddef>
#include <cstdint>

#include "base/runtime_error.h"
#include "platform/xlsx_workbook_part.h"
#include "platform/xlsx_xml.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

// Parses the input as the workbook part and checks that the active sheet index stays in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlrs::XlsxWorkbookInfo info;
  vlrs::XlsxWorkbookHandler handler(info);
  try {
    vlrs::ParseXmlText(vlrs::fuzz::AsText(data, size), handler, "fuzz.xlsx", "xl/workbook.xml");
  } catch (const vlrs::RuntimeError&) {
  }
  // Runs after a refused part too, so the index must be within 0 to 65535 even when parsing
  // stopped halfway.
  VLRS_FUZZ_CHECK(info.activeTab >= 0 && info.activeTab < 65536);
  return 0;
}
