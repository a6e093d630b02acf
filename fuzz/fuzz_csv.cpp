// A .csv file read as a workbook sheet, and a field judged on its own: what a field becomes must be
// written back as the same text, so nothing the file says is lost.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "platform/csv_reader.h"
#include "platform/csv_writer.h"
#include "support/checking_sink.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

namespace {

void CheckFieldKeepsItsText(std::string_view field) {
  const auto cell = vlrs::CsvFieldCell(field);
  if (field.empty()) {
    VLRS_FUZZ_CHECK(!cell);
    return;
  }
  VLRS_FUZZ_CHECK(cell.has_value());
  VLRS_FUZZ_CHECK(cell->formula.empty());
  VLRS_FUZZ_CHECK(vlrs::CsvCellText(cell->value, cell->numberFormat) == field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vlrs::fuzz::AsText(data, size);
  const auto file = vlrs::fuzz::WriteFuzzFile("fuzz.csv", text);
  vlrs::CsvReadOptions options;
  options.maxCells = 100'000;
  options.maxFieldBytes = 1 << 16;
  vlrs::fuzz::CheckingSink sink;
  try {
    vlrs::ReadCsv(file, sink, options);
  } catch (const vlrs::RuntimeError&) {
  }
  // The first line as one field, the way a short cell text reaches CsvFieldCell.
  CheckFieldKeepsItsText(text.substr(0, text.find_first_of(",\r\n")));
  return 0;
}
