#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/workbook_files.h"
#include "platform/csv_reader.h"
#include "platform/workbook_features.h"
#include "platform/xls_reader.h"
#include "platform/xlsx_reader.h"

namespace vlrs {

// Workbook files on disk. The extension (any letter case) picks the family: .xlsx, .xlsm and .xls are
// workbooks, whose first bytes then pick the reader (a zip package or an Excel 97-2003 file, whatever
// the name says); .csv is comma-separated text. Saving writes .xlsx or .csv; a read-only workbook
// refuses to be saved over the file it came from.
class DiskWorkbookFiles : public WorkbookFiles {
 public:
  struct Limits {
    XlsxReadOptions xlsx;
    XlsReadOptions xls;
    CsvReadOptions csv;
  };

  DiskWorkbookFiles() = default;
  explicit DiskWorkbookFiles(Limits limits) : limits_(std::move(limits)) {}

  std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& path, bool readOnly) override;
  void save(const MemoryWorkbook& workbook, const std::filesystem::path& path) override;

  // What the file last loaded from `path` holds that saving the workbook would not keep; none when
  // nothing was loaded from it or it has since been saved over.
  WorkbookFeatures unkeptFeaturesOf(const std::filesystem::path& path) const;
  // What saving `book` as `target` would lose of the file it came from: nothing when the save keeps
  // that file's package (see SaveKeepingPackage), else what was noted when it was read.
  WorkbookFeatures unkeptFeaturesOf(const MemoryWorkbook& book, const std::filesystem::path& target) const;

 private:
  static std::string Key(const std::filesystem::path& path);

  Limits limits_;
  std::map<std::string, WorkbookFeatures> unkept_;
};

}  // namespace vlrs
