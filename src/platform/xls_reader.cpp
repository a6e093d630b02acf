#include "platform/xls_reader.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/compound_file.h"
#include "platform/file_structure_error.h"
#include "platform/workbook_file_error.h"
#include "platform/xls_workbook_stream.h"

namespace vlrs {

namespace {

// No .xls file comes near this: Excel's own limit of 65,536 x 256 cells stays far below it.
constexpr std::uintmax_t kMaxXlsBytes = std::uintmax_t{2} << 30;

// Asks for large pages under a buffer of many megabytes: the read then costs a few page faults
// instead of one every 4 KB, which is most of the time the kernel spends on a large file.
void PreferLargePages(char* data, std::size_t size) {
#if defined(__linux__)
  constexpr std::uintptr_t kPage = 4096;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(data) + size;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint only
#else
  (void)data;
  (void)size;
#endif
}

// The file's bytes, read in one go into a buffer that is not cleared first (it is overwritten).
struct FileBytes {
  explicit FileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec) throw FileReadError(file, "it cannot be opened");
    if (fileSize > kMaxXlsBytes)
      throw FileReadError(file, "it is larger than any Excel 97-2003 workbook can be");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FileReadError(file, "it cannot be opened");
    size = static_cast<std::size_t>(fileSize);
    data = std::make_unique_for_overwrite<char[]>(size);
    PreferLargePages(data.get(), size);
    in.read(data.get(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != fileSize)
      throw FileReadError(file, "it cannot be read to its end");
  }
  std::string_view view() const { return {data.get(), size}; }

  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

}  // namespace

WorkbookFeatures ReadXls(const std::filesystem::path& file, WorkbookSink& sink,
                         const XlsReadOptions& options) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw FileNotFoundError(file);
  const FileBytes bytes(file);
  try {
    const CompoundFile container(bytes.view());
    if (container.hasRootEntry("EncryptionInfo")) {
      throw FileStructureError(
          "it is password-protected or encrypted; save it without a password and open it again");
    }
    // Excel 97 and later name the stream "Workbook", Excel 95 "Book".
    std::string copy;
    std::optional<std::string_view> stream = container.rootStream("Workbook", copy);
    if (!stream) stream = container.rootStream("Book", copy);
    if (!stream) throw FileStructureError("it holds no workbook; it is not an Excel 97-2003 workbook");
    WorkbookFeatures features = ReadXlsWorkbookStream(*stream, sink, options.maxCells);
    if (container.hasRootEntry("_VBA_PROJECT_CUR")) features.add(UnkeptFeature::Macros);
    return features;
  } catch (const FileStructureError& e) {
    throw FileReadError(file, e.what());
  }
}

}  // namespace vlrs
