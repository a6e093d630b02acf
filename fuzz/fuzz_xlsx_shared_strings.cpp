// The shared strings part, read by expat alone and by the content scanner as the reader reads it:
// both must give the same strings and refuse the same parts for the same reason. The chunk size
// follows from the input's length, so every way of cutting a token between two chunks is tried
// without changing what the seeds mean.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/xlsx_shared_strings.h"
#include "platform/xlsx_xml.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"
#include "support/scanner_refusals.h"

namespace {

struct Outcome {
  std::vector<std::string> strings;
  std::vector<std::size_t> tooLong;
  std::string error;
};

Outcome Read(std::string_view xml, std::size_t chunkBytes, bool scan) {
  vlrs::SharedStringTable table;
  Outcome out;
  vlrs::XlsxSharedStringsHandler handler(table, out.tooLong);
  vlrs::XmlParseOptions options;
  options.scannedElement = scan ? "sst" : "";
  options.chunkBytes = chunkBytes;
  try {
    vlrs::ParseXmlText(xml, handler, "fuzz.xlsx", "xl/sharedStrings.xml", options);
  } catch (const vlrs::RuntimeError& e) {
    out.error = e.description();
  }
  for (std::size_t i = 0; i < table.size(); ++i) out.strings.emplace_back(table[i]);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml = vlrs::fuzz::AsText(data, size);
  for (const std::size_t chunkBytes : {std::size_t{1} + size % 61, std::size_t{1} << 18}) {
    const Outcome expat = Read(xml, chunkBytes, false);
    const Outcome scanned = Read(xml, chunkBytes, true);
    vlrs::fuzz::CheckSameRefusal(scanned.error, expat.error);
    VLRS_FUZZ_CHECK(scanned.strings == expat.strings);
    VLRS_FUZZ_CHECK(scanned.tooLong == expat.tooLong);
  }
  return 0;
}
