/*
 * A sheet is turned into CSV text in a temporary file, which replaces the target only after every
 * write has succeeded. Each cell passes through CsvCellText for its text and then CsvQuoted for
 * its escaping, while WriteCsv fills the gaps between cells with separators.
 */
#include "platform/csv_writer.h"

#include <fstream>

#include "base/number_text.h"
#include "host/number_format.h"
#include "platform/workbook_atomic_file.h"
#include "platform/workbook_file_error.h"

namespace vlrs {

std::string CsvCellText(const CellValue& value, std::string_view numberFormat) {
  const bool general = numberFormat.empty() || numberFormat == "General";
  switch (value.kind()) {
    case CellValue::Kind::Number:
      return general ? NumberToText(value.number()) : FormatCellText(value, numberFormat);
    case CellValue::Kind::DateTime:
      return general ? SystemDateTimeText(value.date()) : FormatCellText(value, numberFormat);
    case CellValue::Kind::Boolean:
      return value.boolean() ? "TRUE" : "FALSE";
    case CellValue::Kind::Text:
      return value.text();
    case CellValue::Kind::Error:
      return value.error().text;
    case CellValue::Kind::Empty:
      return {};
  }
  return {};
}

// Inner quotes are doubled, so say "hi" becomes "say ""hi""".
std::string CsvQuoted(std::string_view text) {
  const bool needs = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!needs) return std::string(text);
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

void WriteCsv(const MemorySheet& sheet, const std::filesystem::path& target) {
  AtomicFileReplacement file(target);
  {
    std::ofstream out(file.temporaryPath(), std::ios::binary | std::ios::trunc);
    if (!out) throw FileSaveError(target, "the file cannot be created in its folder");
    out << "\xEF\xBB\xBF";
    int row = 1;
    int column = 1;  // next column to write in `row`
    // Cells must arrive by row, then by column, because separators are only ever added forwards.
    // With cells in A1, C1 and B3, the output is A1, two commas, C1, two line ends, one comma, B3.
    sheet.forEachCell([&](const CellAddress& a, const CellView& cell) {
      for (; row < a.row; ++row) {
        out << "\r\n";
        column = 1;
      }
      for (; column < a.column; ++column) out << ',';
      out << CsvQuoted(CsvCellText(cell.value, cell.numberFormat));
    });
    out << "\r\n";
    // Flushing brings buffered write errors out before the check; the inner scope then closes the
    // stream before commit() moves the file.
    out.flush();
    if (!out) throw FileSaveError(target, "the file cannot be written (is the disk full?)");
  }
  file.commit();
}

}  // namespace vlrs
