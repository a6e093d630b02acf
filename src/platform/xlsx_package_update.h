#pragma once
#include <filesystem>

#include "platform/xlsx_reader.h"

namespace vlrs {

class MemoryWorkbook;

// Saves a workbook that came from an .xlsx package by copying that package and changing only what the
// workbook changed, so every part the product did not touch (styles of existing cells, merges, panes,
// comments, validations, drawings, defined names, hidden sheets ...) stays as it was, byte for byte:
// - a sheet whose cells changed is rewritten from its own part, replacing, inserting or emptying only
//   those cells (an unchanged look keeps the cell's style index) and keeping every other element;
// - new sheets go into the workbook part, its relationships and the content types;
// - the styles new cells need are appended to the styles part.
// The changes are those the sheets recorded since the workbook was read from the source (or last
// saved there); changed column widths go into the sheet's own columns and a sheet hidden or shown
// gets its state in the workbook part. Applies only when the source's sheets are still there, in
// order, with their names; returns false without
// writing anything otherwise, and the caller rewrites the whole workbook. Throws a RuntimeError
// naming the target when the write itself fails.
bool SaveKeepingPackage(const MemoryWorkbook& book, const std::filesystem::path& source,
                        const std::filesystem::path& target, const XlsxReadOptions& options = {});

// Whether SaveKeepingPackage would keep the package, so a save plan names only what is really lost.
bool CanSaveKeepingPackage(const MemoryWorkbook& book, const std::filesystem::path& source,
                           const XlsxReadOptions& options = {});

}  // namespace vlrs
