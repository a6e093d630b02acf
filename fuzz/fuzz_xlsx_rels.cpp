// A relationships part inside a package, read for the package and for the workbook part; then each
// target resolved once more from a sheet part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "platform/xlsx_package.h"
#include "platform/zip_archive.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"
#include "support/zip_parts.h"

namespace {

// A resolved part name never climbs out of the package: no empty, "." or ".." segment, no backslash.
bool IsPlainPartName(std::string_view name) {
  if (name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size() && !name.empty()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string rels(vlrs::fuzz::AsText(data, size));
  const auto file = vlrs::fuzz::ProcessTempDir() / "rels.xlsx";
  vlrs::fuzz::WriteZip(file, {{"_rels/.rels", rels}, {"xl/_rels/workbook.xml.rels", rels}});
  try {
    const vlrs::ZipArchive archive = vlrs::ZipArchive::Open(file);
    for (const char* source : {"", "xl/workbook.xml"}) {
      for (const vlrs::XlsxRelationship& rel : vlrs::ReadRelationships(archive, source)) {
        vlrs::IsRelationshipType(rel.type, "worksheet");
        if (rel.external) continue;
        VLRS_FUZZ_CHECK(IsPlainPartName(rel.target));
        vlrs::ResolvePartTarget("xl/worksheets/sheet1.xml", rel.target);
        archive.contains(rel.target);
      }
    }
  } catch (const vlrs::RuntimeError&) {
  }
  return 0;
}
