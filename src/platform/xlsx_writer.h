#pragma once
#include <filesystem>

#include "host/memory_host.h"

namespace vlrs {

// Writes a workbook as .xlsx with libxlsxwriter: every sheet in order with its cells (numbers, dates
// with their date format, texts as literal text, booleans, formulas with their cached values), number
// formats and bold; the active sheet stays active. The file is written beside the target and moved
// into place only when complete. Throws a RuntimeError naming the file.
void WriteXlsx(const MemoryWorkbook& book, const std::filesystem::path& target);

}  // namespace vlrs
