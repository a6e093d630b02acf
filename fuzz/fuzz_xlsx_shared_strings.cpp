// The shared strings part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/xlsx_shared_strings.h"
#include "platform/xlsx_xml.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlrs::SharedStringTable strings;
  std::vector<std::size_t> tooLong;
  vlrs::XlsxSharedStringsHandler handler(strings, tooLong);
  try {
    vlrs::ParseXmlText(vlrs::fuzz::AsText(data, size), handler, "fuzz.xlsx", "xl/sharedStrings.xml");
  } catch (const vlrs::RuntimeError&) {
  }
  return 0;
}
