#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/workbook_sink.h"

namespace vlrs {

struct CsvReadOptions {
  std::uint64_t maxCells = kDefaultMaxCells;
  std::size_t maxFieldBytes = std::size_t{1} << 20;  // a longer field is an unclosed quote
};

// Reads a comma-separated file (RFC 4180: quoted fields with doubled quotes and line breaks inside,
// CRLF or LF line ends) as one sheet named after the file. Text is UTF-8, with or without a byte-order
// mark; a field that is not valid UTF-8 is read as Windows-1252.
void ReadCsv(const std::filesystem::path& file, WorkbookSink& sink, const CsvReadOptions& options = {});

// What one field becomes. A field turns into a number, date or boolean only when that value shows as
// exactly the same text again ("42", "-1.5", "50%", "12/18/2026", "TRUE"), so nothing the file says
// is lost: "0091 98765" and "0091" keep their zeros, "1.50" and "01/05/2024" stay texts, and so does
// anything starting with "=" (a file's text is never run as a formula). Nothing for an empty field.
std::optional<CellData> CsvFieldCell(std::string_view field);

}  // namespace vlrs
