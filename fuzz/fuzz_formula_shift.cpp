// Shared formulas of workbook files moved to the cells they cover.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/column_letters.h"
#include "base/text.h"
#include "platform/xlsx_formula.h"
#include "support/fuzz_check.h"

namespace {

bool HasLeadingZeroRow(const std::string& formula) {
  for (std::size_t i = 1; i < formula.size(); ++i) {
    const char lower = static_cast<char>(formula[i - 1] | 0x20);
    const bool afterLetterOrDollar = formula[i - 1] == '$' || (lower >= 'a' && lower <= 'z');
    if (formula[i] == '0' && afterLetterOrDollar) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int rows = in.ConsumeIntegralInRange(-vlrs::kMaxRows, vlrs::kMaxRows);
  const int columns = in.ConsumeIntegralInRange(-vlrs::kMaxFileColumns, vlrs::kMaxFileColumns);
  const std::string formula = in.ConsumeRemainingBytesAsString();
  // Moving by nothing changes nothing but the spelling of references ("a1" -> "A1", "A01" -> "A1").
  const std::string unmoved = vlrs::ShiftFormulaReferences(formula, 0, 0);
  if (!HasLeadingZeroRow(formula)) VLRS_FUZZ_CHECK(vlrs::EqualsIgnoreCaseAscii(unmoved, formula));
  VLRS_FUZZ_CHECK(vlrs::ShiftFormulaReferences(unmoved, 0, 0) == unmoved);
  // There and back again, unless a reference fell off the sheet on the way.
  const std::string moved = vlrs::ShiftFormulaReferences(unmoved, rows, columns);
  if (moved.find("#REF!") == std::string::npos) {
    VLRS_FUZZ_CHECK(vlrs::ShiftFormulaReferences(moved, -rows, -columns) == unmoved);
  }
  return 0;
}
