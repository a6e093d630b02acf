/*
 * Loads and saves workbooks by picking a reader or writer and passing it the absolute path.
 * Loading fills a new MemoryWorkbook through a sink and notes, under the file's key, which
 * features the reader met but the model does not hold. Saving checks its refusals before it
 * writes, and drops the note for the written path once the write has succeeded. The
 * unkeptFeaturesOf overloads read those notes, so they know only files loaded through this same
 * object.
 */
#include "platform/workbook_files_disk.h"

#include "base/utf8_path.h"
#include "platform/csv_writer.h"
#include "platform/workbook_file_error.h"
#include "platform/workbook_file_format.h"
#include "platform/workbook_file_sniff.h"
#include "platform/workbook_memory_sink.h"
#include "platform/xlsx_package_update.h"
#include "platform/xlsx_writer.h"

namespace vlrs {

// Gives one key to different spellings of a path. weakly_canonical resolves links in the part that
// exists and accepts a missing rest, so a file not yet written has a key too; on an error the
// normalized absolute path serves.
std::string DiskWorkbookFiles::Key(const std::filesystem::path& path) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(path, ec).lexically_normal();
  const auto canonical = std::filesystem::weakly_canonical(absolute, ec);
  return Utf8OfPath(ec ? absolute : canonical);
}

std::unique_ptr<MemoryWorkbook> DiskWorkbookFiles::load(const std::filesystem::path& path, bool readOnly) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  if (!std::filesystem::exists(absolute, ec)) throw FileNotFoundError(absolute);
  const WorkbookFileFormat format = FormatOfPath(absolute);
  if (format == WorkbookFileFormat::Unknown) {
    throw FileReadError(absolute, "only .xlsx, .xlsm, .xls and .csv files can be opened");
  }

  WorkbookFeatures unkept;
  bool fromXls = false;
  auto book = std::make_unique<MemoryWorkbook>(Utf8OfPath(absolute.filename()), 0, false);
  MemoryWorkbookSink sink(*book);
  if (format == WorkbookFileFormat::Csv) {
    // The bytes outrank the name here: a compound file called .xlsx goes to the .xls reader, and a
    // zip called .xls goes to the package reader. With neither signature, only the .xls name
    // selects the .xls reader.
    ReadCsv(absolute, sink, limits_.csv);
  } else if (const WorkbookContainer container = SniffWorkbookContainer(absolute);
             container == WorkbookContainer::OleCompound ||
             (container == WorkbookContainer::Other && format == WorkbookFileFormat::Xls)) {
    // An encrypted package is a compound file too: the reader knows it by its directory and says so.
    unkept = ReadXls(absolute, sink, limits_.xls);
    fromXls = true;
  } else {
    // Anything else is read as a package, which also gives the clear error for what is not one.
    unkept = ReadXlsx(absolute, sink, limits_.xlsx);
  }
  // A file that yielded no sheets still gives a workbook with one.
  if (book->sheetCount() == 0) book->addSheet("Sheet1");
  book->setFromXls(fromXls);
  book->setPath(Utf8OfPath(absolute));
  book->setReadOnly(readOnly);
  // Clearing the dirty flag and the recorded changes comes after the sheets are filled and the
  // default one is added, so the loaded state is the starting point for later edits.
  book->setDirty(false);
  book->forgetChanges();
  // Stored for each load, even when empty, so an earlier note for the same file is replaced.
  unkept_[Key(absolute)] = unkept;
  return book;
}

void DiskWorkbookFiles::save(const MemoryWorkbook& workbook, const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  // Only the source file is barred; a read-only workbook can still be saved under another path.
  if (workbook.readOnly() && SameFile(absolute, workbook.path())) {
    throw FileSaveError(absolute, "the workbook was opened read-only; save it under another name");
  }
  const WorkbookFileFormat format = FormatOfPath(absolute);
  if (!CanWriteFormat(format)) throw FileSaveError(absolute, "workbooks can be saved as .xlsx or .csv only");
  if (absolute.has_parent_path() && !std::filesystem::is_directory(absolute.parent_path(), ec)) {
    throw FileSaveError(absolute, "its folder does not exist");
  }
  if (format == WorkbookFileFormat::Csv) {
    auto& book = const_cast<MemoryWorkbook&>(workbook);  // only read; the interface is non-const
    const MemorySheet* sheet = book.activeSheet();
    // Without an active sheet the first one is written, as sheets are counted from 1.
    if (sheet == nullptr) {
      if (book.sheetCount() == 0) throw FileSaveError(absolute, "the workbook has no sheet");
      sheet = &book.sheet(1);
    }
    // One sheet is all that is written; the others stay in memory only.
    WriteCsv(*sheet, absolute);
  } else if (!SaveKeepingPackage(workbook, PathFromUtf8(workbook.path()), absolute, limits_.xlsx)) {
    WriteXlsx(workbook, absolute);
  }
  // Not reached when a writer throws, so a failed save leaves the note in place.
  unkept_.erase(Key(absolute));
}

WorkbookFeatures DiskWorkbookFiles::unkeptFeaturesOf(const std::filesystem::path& path) const {
  const auto it = unkept_.find(Key(path));
  return it == unkept_.end() ? WorkbookFeatures{} : it->second;
}

WorkbookFeatures DiskWorkbookFiles::unkeptFeaturesOf(const MemoryWorkbook& book,
                                                     const std::filesystem::path& target) const {
  const std::string source = book.path();
  // A workbook that came from no file has nothing to lose.
  if (source.empty()) return {};
  const WorkbookFileFormat format = FormatOfPath(target);
  // Asks beforehand whether the save can keep the package, with the same limits that save()
  // passes. A .csv target skips this, since save() writes it without the package.
  if (CanWriteFormat(format) && format != WorkbookFileFormat::Csv &&
      CanSaveKeepingPackage(book, PathFromUtf8(source), limits_.xlsx)) {
    return {};
  }
  return unkeptFeaturesOf(PathFromUtf8(source));
}

}  // namespace vlrs
