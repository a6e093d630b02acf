// A package assembled from the input: the bytes are cut at "\n----\n" into the package relationships,
// the workbook part, its relationships, the shared strings, the styles and two sheets, so the fuzzer
// works on the XML of every part and on how the parts point at each other, not on zip bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "platform/xlsx_reader.h"
#include "support/checking_sink.h"
#include "support/fuzz_file.h"
#include "support/zip_parts.h"

namespace {

constexpr std::array<const char*, 7> kPartNames = {
    "_rels/.rels",   "xl/workbook.xml",          "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
    "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view kCut = "\n----\n";
  std::string_view rest = vlrs::fuzz::AsText(data, size);
  vlrs::fuzz::ZipParts parts;
  for (const char* name : kPartNames) {
    if (rest.empty()) break;
    const std::size_t cut = rest.find(kCut);
    parts.emplace_back(name, std::string(rest.substr(0, cut)));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kCut.size());
  }
  const auto file = vlrs::fuzz::ProcessTempDir() / "parts.xlsx";
  vlrs::fuzz::WriteZip(file, parts);

  vlrs::XlsxReadOptions options;
  options.maxCells = 100'000;
  vlrs::fuzz::CheckingSink sink;
  try {
    vlrs::ReadXlsx(file, sink, options);
  } catch (const vlrs::RuntimeError&) {
  }
  return 0;
}
