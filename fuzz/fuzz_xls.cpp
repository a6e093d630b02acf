// An Excel 97-2003 (.xls) file read as a workbook, from the file on disk as the add-in opens it.
#include <cstddef>
#include <cstdint>

#include "base/runtime_error.h"
#include "platform/xls_reader.h"
#include "support/checking_sink.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = vlrs::fuzz::WriteFuzzFile("fuzz.xls", vlrs::fuzz::AsText(data, size));
  vlrs::XlsReadOptions options;
  options.maxCells = 100'000;
  vlrs::fuzz::CheckingSink sink;
  try {
    vlrs::ReadXls(file, sink, options);
  } catch (const vlrs::RuntimeError&) {
  }
  return 0;
}
