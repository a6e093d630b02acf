// A text typed into a cell, under General, under the text format and under a fuzzed format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/typed_input.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = vlrs::fuzz::AsText(data, size);
  const std::size_t cut = input.find('\n');
  const std::string_view text = input.substr(0, cut);
  const std::string_view format = cut == std::string_view::npos ? "General" : input.substr(cut + 1);

  vlrs::InterpretTyped(text);
  vlrs::InterpretTyped(text, format);
  const vlrs::TypedInput asText = vlrs::InterpretTyped(text, "@");
  VLRS_FUZZ_CHECK(asText.formula.empty());
  return 0;
}
