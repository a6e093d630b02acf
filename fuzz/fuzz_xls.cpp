// An Excel 97-2003 (.xls) file read as a workbook. Built but not run by scripts/fuzz: the library
// that reads these files (libfreexl 1.0.6) over-reads a stack buffer on a string whose length runs
// past its record, at once; the input is kept in fuzz/known/fuzz_xls/. Run it by hand once the
// library is mended: build/fuzz/fuzz/fuzz_xls fuzz/known/fuzz_xls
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
