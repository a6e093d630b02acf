// The styles part, then every cell style it yields used as a number format.
#include <cstddef>
#include <cstdint>

#include "base/cell_value.h"
#include "base/runtime_error.h"
#include "host/number_format.h"
#include "platform/xlsx_styles.h"
#include "platform/xlsx_xml.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlrs::XlsxStyles styles;
  vlrs::XlsxStylesHandler handler(styles);
  try {
    vlrs::ParseXmlText(vlrs::fuzz::AsText(data, size), handler, "fuzz.xlsx", "xl/styles.xml");
    handler.finish();
  } catch (const vlrs::RuntimeError&) {
    return 0;
  }
  // Beyond the list comes the default style.
  VLRS_FUZZ_CHECK(styles.style(styles.cellStyles.size()).formatCode == "General");
  for (std::size_t i = 0; i < styles.cellStyles.size() && i < 64; ++i) {
    const vlrs::XlsxCellStyle& style = styles.style(i);
    const vlrs::NumberFormat format(style.formatCode);
    format.format(vlrs::CellValue::Number(45278.5417));
    format.format(vlrs::CellValue::Number(-0.125));
    format.format(vlrs::CellValue::Text("text"));
  }
  return 0;
}
