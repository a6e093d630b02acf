// A whole .xlsx package as a file: zip container, relationships, workbook, shared strings, styles and
// sheets, read the way opening a workbook reads them.
#include <cstddef>
#include <cstdint>

#include "base/runtime_error.h"
#include "platform/xlsx_reader.h"
#include "support/checking_sink.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = vlrs::fuzz::WriteFuzzFile("package.xlsx", vlrs::fuzz::AsText(data, size));
  vlrs::XlsxReadOptions options;
  options.zip.maxEntryBytes = 8u << 20;
  options.zip.maxEntries = 1000;
  options.maxCells = 100'000;
  vlrs::fuzz::CheckingSink sink;
  try {
    vlrs::ReadXlsx(file, sink, options);
  } catch (const vlrs::RuntimeError&) {
    // A refused file is an answer, not a finding.
  }
  return 0;
}
