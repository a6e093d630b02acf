// Cell addresses ("B5") and column letters as they come from forms and files, both ways.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/column_letters.h"
#include "base/text.h"
#include "support/fuzz_check.h"

// Checks both directions: a column number in range must survive the trip through letters, and text
// the parsers accept must come back equivalent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int column = in.ConsumeIntegralInRange(1, vlrs::kMaxFileColumns);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string letters = vlrs::ColumnLetters(column);
  VLRS_FUZZ_CHECK(vlrs::ColumnIndex(letters, vlrs::kMaxFileColumns) == column);

  // Refusing the text is no failure; an accepted result must stay within the limit it was parsed
  // with.
  for (const int maxColumn : {vlrs::kColumnCount, vlrs::kMaxFileColumns}) {
    if (const auto index = vlrs::ColumnIndex(text, maxColumn)) {
      VLRS_FUZZ_CHECK(*index >= 1 && *index <= maxColumn);
      // Letters come out in upper case, so an accepted "ab" must return as "AB".
      VLRS_FUZZ_CHECK(vlrs::ColumnLetters(*index) == vlrs::ToUpperAscii(text));
    }
    if (const auto address = vlrs::ParseCellAddress(text, maxColumn)) {
      VLRS_FUZZ_CHECK(address->row >= 1 && address->row <= vlrs::kMaxRows);
      VLRS_FUZZ_CHECK(address->column >= 1 && address->column <= maxColumn);
      // Compared as parsed addresses, not as text, so the spelling may differ.
      VLRS_FUZZ_CHECK(vlrs::ParseCellAddress(vlrs::CellAddressText(*address), maxColumn) == address);
    }
  }
  return 0;
}
