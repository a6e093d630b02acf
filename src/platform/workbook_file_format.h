#pragma once
#include <filesystem>

namespace vlrs {

enum class WorkbookFileFormat { Xlsx, Xlsm, Xls, Csv, Unknown };

// The format a path names by its extension, in any letter case.
WorkbookFileFormat FormatOfPath(const std::filesystem::path& path);
// Formats a workbook can be written in: .xlsx and .csv.
bool CanWriteFormat(WorkbookFileFormat format);

// True when both paths name the same file: the same file on disk when both exist, else the same
// absolute, normalized path.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vlrs
