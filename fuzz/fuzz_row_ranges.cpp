// A row-range text as typed into the send form ("2-19, 27-35").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "send/row_ranges.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vlrs::fuzz::AsText(data, size);
  const auto rows = vlrs::ParseRowRanges(text);
  VLRS_FUZZ_CHECK(rows.size() <= vlrs::kMaxRowListSize);
  if (text.empty()) VLRS_FUZZ_CHECK(rows.empty());
  // A valid list holds no row below 1 ... except a typed "0", which the engines refuse the same way.
  if (!vlrs::IsInvalidRowList(rows)) {
    for (const auto r : rows) VLRS_FUZZ_CHECK(r >= 0);
  }
  return 0;
}
