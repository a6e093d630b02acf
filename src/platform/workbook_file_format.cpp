/*
 * Answers questions about paths for loading and saving: the extension alone decides the format,
 * and file identity is asked of the disk first, then of the spelling.
 */
#include "platform/workbook_file_format.h"

#include "base/text.h"

namespace vlrs {

WorkbookFileFormat FormatOfPath(const std::filesystem::path& path) {
  const std::string ext = ToLowerAscii(path.extension().string());
  if (ext == ".xlsx") return WorkbookFileFormat::Xlsx;
  if (ext == ".xlsm") return WorkbookFileFormat::Xlsm;
  if (ext == ".xls") return WorkbookFileFormat::Xls;
  if (ext == ".csv") return WorkbookFileFormat::Csv;
  return WorkbookFileFormat::Unknown;
}

bool CanWriteFormat(WorkbookFileFormat format) {
  return format == WorkbookFileFormat::Xlsx || format == WorkbookFileFormat::Csv;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  // An empty path matches nothing, so a workbook without a source file is never taken to be its
  // own target.
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) {
    // Compares the files themselves, so two spellings or a link to one file still match; on an
    // error the normalized paths decide.
    const bool same = std::filesystem::equivalent(a, b, ec);
    if (!ec) return same;
  }
  const auto normal = [](const std::filesystem::path& p) {
    std::error_code ignored;
    return std::filesystem::absolute(p, ignored).lexically_normal();
  };
  return normal(a) == normal(b);
}

}  // namespace vlrs
