#pragma once
#include <filesystem>

#include "platform/xlsx_reader.h"

namespace vlrs {

class MemoryWorkbook;

// Saves a workbook that came from an .xlsx package by copying that package and adding only the
// workbook's new sheets, so every part the product did not change (styles of existing cells, merges,
// panes, comments, validations, drawings, defined names, hidden sheets ...) stays as it was, byte for
// byte. New sheets go into the workbook part, its relationships and the content types, with the
// styles their cells need appended to the styles part.
// Applies only when the sheets the source has are still there, in order, holding exactly what the
// source holds (re-read to compare); returns false without writing anything otherwise, and the caller
// rewrites the whole workbook. Throws a RuntimeError naming the target when the write itself fails.
bool SaveAddingSheets(const MemoryWorkbook& book, const std::filesystem::path& source,
                      const std::filesystem::path& target, const XlsxReadOptions& options = {});

}  // namespace vlrs
