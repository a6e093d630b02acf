#include "platform/xls_reader.h"

#include <freexl.h>

#include <memory>
#include <string>

#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"
#include "platform/workbook_file_sniff.h"

namespace vlrs {

namespace {

constexpr int kXlsRows = 65536;
constexpr int kXlsColumns = 256;

struct FreexlCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};
using FreexlHandle = std::unique_ptr<const void, FreexlCloser>;

std::string FreexlReason(int code) {
  switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
      return "there is not enough memory";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return "it is not an Excel 97-2003 workbook";
    case FREEXL_CRAFTED_FILE:
      return "the file is damaged (its structure is not one Excel writes)";
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
      return "its text is in a character set that cannot be read";
    default:
      return "the file is damaged or incomplete";
  }
}

CellData DateCell(const char* text, const char* format, const std::filesystem::path& file) {
  const auto date = ParseIsoDateTime(text == nullptr ? "" : text);
  if (!date) throw FileReadError(file, "it holds a date that cannot be read");
  CellData data;
  data.value = CellValue::Date(*date);
  data.numberFormat = format;
  return data;
}

}  // namespace

WorkbookFeatures ReadXls(const std::filesystem::path& file, WorkbookSink& sink,
                         const XlsReadOptions& options) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw FileNotFoundError(file);
  if (SniffWorkbookContainer(file) != WorkbookContainer::OleCompound) {
    throw FileReadError(file, "it is not an Excel 97-2003 workbook");
  }
  if (HasOleEncryptionInfo(file)) {
    throw FileReadError(
        file, "it is password-protected or encrypted; save it without a password and open it again");
  }
  const void* raw = nullptr;
  const int opened = freexl_open(file.string().c_str(), &raw);
  FreexlHandle handle(raw);
  if (opened != FREEXL_OK) throw FileReadError(file, FreexlReason(opened));

  unsigned int info = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
    throw FileReadError(
        file, "it is password-protected or encrypted; save it without a password and open it again");
  }
  unsigned int sheets = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    throw FileReadError(file, "the workbook has no sheets");
  }

  WorkbookFeatures features;
  features.add(UnkeptFeature::NumberFormats);
  std::uint64_t budget = options.maxCells;
  for (unsigned int s = 0; s < sheets; ++s) {
    const auto index = static_cast<unsigned short>(s);
    const char* name = nullptr;
    if (freexl_get_worksheet_name(raw, index, &name) != FREEXL_OK) {
      throw FileReadError(file, "the file is damaged or incomplete");
    }
    sink.beginSheet(name == nullptr ? "" : name);
    if (freexl_select_active_worksheet(raw, index) != FREEXL_OK) {
      throw FileReadError(file, "the file is damaged or incomplete");
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
      throw FileReadError(file, "the file is damaged or incomplete");
    }
    rows = rows > kXlsRows ? kXlsRows : rows;
    columns = columns > kXlsColumns ? kXlsColumns : columns;
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v;
        const int got = freexl_get_cell_value(raw, r, c, &v);
        if (got != FREEXL_OK) throw FileReadError(file, FreexlReason(got));
        CellData data;
        switch (v.type) {
          case FREEXL_CELL_INT:
            data.value = CellValue::Number(v.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            data.value = CellValue::Number(v.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            data.value = CellValue::Text(v.value.text_value == nullptr ? "" : v.value.text_value);
            break;
          case FREEXL_CELL_DATE:
            data = DateCell(v.value.text_value, "m/d/yyyy", file);
            break;
          case FREEXL_CELL_DATETIME:
            data = DateCell(v.value.text_value, "m/d/yyyy h:mm", file);
            break;
          case FREEXL_CELL_TIME:
            data = DateCell(v.value.text_value, "h:mm:ss AM/PM", file);
            break;
          default:
            continue;
        }
        if (budget == 0)
          throw FileReadError(
              file, "it has more than " + GroupedNumber(options.maxCells) + " cells, more than can be read");
        --budget;
        sink.cell(CellAddress{static_cast<int>(r) + 1, static_cast<int>(c) + 1}, std::move(data));
      }
    }
  }
  return features;
}

}  // namespace vlrs
