// The compound-file container of .xls files: header, sector tables, directory and every stream in it.
#include <cstddef>
#include <cstdint>

#include "platform/compound_file.h"
#include "platform/file_structure_error.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = vlrs::fuzz::AsText(data, size);
  try {
    const vlrs::CompoundFile file(bytes);
    for (const char* name : {"Workbook", "Book", "EncryptionInfo"}) {
      if (const auto stream = file.rootStream(name)) {
        // A stream is never longer than the file that holds it.
        VLRS_FUZZ_CHECK(stream->size() <= bytes.size());
      }
    }
  } catch (const vlrs::FileStructureError&) {
  }
  return 0;
}
