// Number format codes from workbook files applied to every kind of value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/cell_value.h"
#include "base/date_time.h"
#include "host/number_format.h"
#include "support/fuzz_check.h"

// Formats one set of values by two routes, a NumberFormat built once and FormatCellText given the
// code each time, and requires equal results.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // Finite over the whole double range, never NaN or infinity.
  const double number = in.ConsumeFloatingPoint<double>();
  const int builtin = in.ConsumeIntegralInRange(-1, 60);
  const std::string code = in.ConsumeRemainingBytesAsString();

  const vlrs::CellValue values[] = {
      vlrs::CellValue::Number(number), vlrs::CellValue::Number(-number),
      vlrs::CellValue::Number(0),      vlrs::CellValue::Date(vlrs::FromSerial(number)),
      vlrs::CellValue::Text(code),     vlrs::CellValue::Boolean(number > 0),
      vlrs::CellValue::Error("#N/A"),  vlrs::CellValue(),
  };
  const vlrs::NumberFormat format(code);
  VLRS_FUZZ_CHECK(format.code() == code);
  VLRS_FUZZ_CHECK(format.isDateTime() == vlrs::IsDateTimeFormat(code));
  // One object serves the values in turn, so anything left from an earlier value would show here.
  for (const vlrs::CellValue& v : values) {
    VLRS_FUZZ_CHECK(format.format(v) == vlrs::FormatCellText(v, code));
  }
  // The text is dropped; numbers from -1 to 60 only have to get through without failing.
  vlrs::FormatCellText(values[0], vlrs::BuiltinNumberFormat(builtin));
  return 0;
}
