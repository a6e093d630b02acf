// The BIFF records of an .xls workbook stream (what the container holds as "Workbook" or "Book").
#include <cstddef>
#include <cstdint>

#include "platform/file_structure_error.h"
#include "platform/xls_workbook_stream.h"
#include "support/checking_sink.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlrs::fuzz::CheckingSink sink;
  try {
    vlrs::ReadXlsWorkbookStream(vlrs::fuzz::AsText(data, size), sink, 100'000);
  } catch (const vlrs::FileStructureError&) {
  }
  return 0;
}
