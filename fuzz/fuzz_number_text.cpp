// Numbers as the forms and settings read them, and the text form numbers are shown in.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/number_text.h"
#include "base/runtime_error.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

namespace {

// Shown with 15 significant digits, the largest doubles round up past the range and no longer read.
bool ShowsReadably(double value) {
  return std::isfinite(value) && std::fabs(value) < 1e308;
}

void Narrow(double value) {
  try {
    vlrs::ToInt16(value);
  } catch (const vlrs::RuntimeError&) {
  }
  try {
    vlrs::ToInt32(value);
  } catch (const vlrs::RuntimeError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vlrs::fuzz::AsText(data, size);
  const double leading = vlrs::LeadingNumber(text);
  VLRS_FUZZ_CHECK(!std::isnan(leading));
  Narrow(leading);
  if (const auto number = vlrs::ParseNumber(text)) {
    Narrow(*number);
    vlrs::RoundHalfEven(*number);
    // What a number shows as reads back as a number.
    if (ShowsReadably(*number)) VLRS_FUZZ_CHECK(vlrs::ParseNumber(vlrs::NumberToText(*number)).has_value());
  }
  // Any bit pattern as a value, NaN and infinities included.
  if (size >= sizeof(double)) {
    double raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const auto shown = vlrs::NumberToText(raw);
    if (ShowsReadably(raw)) VLRS_FUZZ_CHECK(vlrs::ParseNumber(shown).has_value());
    Narrow(raw);
    vlrs::RoundHalfEven(raw);
  }
  return 0;
}
