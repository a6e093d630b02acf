#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "host/memory_host.h"

namespace vlrs {

// Writes one sheet as a comma-separated file: UTF-8 with a byte-order mark (so spreadsheet programs
// know the encoding), CRLF line ends, each row up to its last filled cell, rows and columns from A1 so
// positions survive. Written beside the target and moved into place when complete.
void WriteCsv(const MemorySheet& sheet, const std::filesystem::path& target);

// The text a cell is written as: under General the full value (numbers with 15 significant digits,
// dates in the system form, "TRUE"/"FALSE"), under any other format what the cell shows ("50%",
// "$12.50"); a formula writes its cached value.
std::string CsvCellText(const CellValue& value, std::string_view numberFormat);

// A field quoted when it holds a comma, a quote, a line break or blanks at either end.
std::string CsvQuoted(std::string_view text);

}  // namespace vlrs
