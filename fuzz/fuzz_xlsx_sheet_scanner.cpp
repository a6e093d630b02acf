// The content scanner against expat on the same worksheet part: both must give the same cells,
// column widths and features in the same order, and refuse the same parts for the same reason. The
// first byte picks the chunk size, so every way of cutting a token between two chunks is tried.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/runtime_error.h"
#include "platform/workbook_features.h"
#include "platform/workbook_sink.h"
#include "platform/xlsx_sheet_part.h"
#include "platform/xlsx_xml.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"
#include "support/scanner_refusals.h"
#include "support/sheet_fixture.h"

namespace {

// Everything a reader hands over, in order.
class RecordingSink : public vlrs::WorkbookSink {
 public:
  void beginSheet(std::string_view) override {}
  void cell(const vlrs::CellAddress& a, vlrs::CellData&& data) override {
    cells.emplace_back(a.row, a.column, std::move(data));
  }
  void columnWidth(int column, double width, bool hidden) override {
    widths.emplace_back(column, width, hidden);
  }
  std::vector<std::tuple<int, int, vlrs::CellData>> cells;
  std::vector<std::tuple<int, double, bool>> widths;
};

struct Outcome {
  RecordingSink sink;
  vlrs::WorkbookFeatures features;
  std::string error;
};

Outcome Read(std::string_view xml, std::size_t chunkBytes, bool scan) {
  const auto& sharedStrings = vlrs::fuzz::FixedSharedStrings();
  const vlrs::XlsxStyles& styles = vlrs::fuzz::FixedStyles();
  Outcome out;
  out.sink.sharedStrings(sharedStrings);
  vlrs::XlsxSheetContext context{*sharedStrings, styles, false, "fuzz.xlsx", "Sheet1", 1000};
  std::uint64_t budget = 1000;
  vlrs::XlsxSheetHandler handler(context, out.sink, out.features, budget);
  vlrs::XmlParseOptions options;
  options.scannedElement = scan ? "sheetData" : "";
  options.chunkBytes = chunkBytes;
  try {
    vlrs::ParseXmlText(xml, handler, "fuzz.xlsx", "xl/worksheets/sheet1.xml", options);
  } catch (const vlrs::RuntimeError& e) {
    out.error = e.description();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // 1 to 64 bytes a chunk, or the reader's own size.
  const std::size_t chunkBytes = data[0] >= 0xC0 ? std::size_t{1} << 18 : std::size_t{1} + data[0] % 64;
  const std::string_view xml = vlrs::fuzz::AsText(data + 1, size - 1);
  const Outcome expat = Read(xml, chunkBytes, false);
  const Outcome scanned = Read(xml, chunkBytes, true);
  vlrs::fuzz::CheckSameRefusal(scanned.error, expat.error);
  VLRS_FUZZ_CHECK(scanned.sink.cells == expat.sink.cells);
  VLRS_FUZZ_CHECK(scanned.sink.widths == expat.sink.widths);
  VLRS_FUZZ_CHECK(scanned.features == expat.features);
  return 0;
}
