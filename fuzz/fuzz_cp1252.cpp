// The gateway's code page, both ways: gateway replies are Windows-1252 bytes, request text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "base/text.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = vlrs::fuzz::AsText(data, size);

  // Every byte string is Windows-1252 text, and comes back whole.
  const std::string utf8 = vlrs::Cp1252ToUtf8(bytes);
  VLRS_FUZZ_CHECK(!vlrs::FindFirstUnencodable(utf8));
  VLRS_FUZZ_CHECK(vlrs::Utf8ToCp1252(utf8) == bytes);
  VLRS_FUZZ_CHECK(vlrs::CharCount(utf8) == bytes.size());

  // The same bytes as UTF-8: what has no unencodable character survives the trip.
  const std::string encoded = vlrs::Utf8ToCp1252(bytes);
  VLRS_FUZZ_CHECK(encoded.size() <= bytes.size());
  if (const auto bad = vlrs::FindFirstUnencodable(bytes)) {
    VLRS_FUZZ_CHECK(bad->charIndex < vlrs::CharCount(bytes));
  } else {
    VLRS_FUZZ_CHECK(vlrs::Cp1252ToUtf8(encoded) == bytes);
  }
  return 0;
}
