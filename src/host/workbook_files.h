#pragma once
#include <filesystem>
#include <memory>

namespace vlrs {

class MemoryWorkbook;

// Reading and writing workbook files (.xlsx, .xls, .csv); the adapter lives in platform/.
// Both calls throw RuntimeError with a description the user can act on (missing file, unknown
// format, damaged file, no permission).
class WorkbookFiles {
 public:
  virtual ~WorkbookFiles() = default;
  // A workbook with its name (the file name), path, sheets and cells; `readOnly` is recorded on it.
  // A workbook read from .xls has fromXls() set.
  virtual std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& path, bool readOnly) = 0;
  // Writes the workbook in the format the path's extension names, replacing the file whole (never
  // leaving a half-written file behind).
  virtual void save(const MemoryWorkbook& workbook, const std::filesystem::path& path) = 0;
};

}  // namespace vlrs
