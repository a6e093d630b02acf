#include "platform/xlsx_writer.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "host/number_format.h"
#include "platform/quiet_stderr.h"
#include "platform/workbook_atomic_file.h"
#include "platform/workbook_date_serial.h"
#include "platform/workbook_file_error.h"

namespace vlrs {

namespace {

constexpr std::string_view kGeneral = "General";

// The format a date shows in when its cell has no date format of its own: the system's short forms.
std::string DefaultDateFormat(const LocalDateTime& t) {
  if (t.year == 1899 && t.month == 12 && t.day == 30) return "h:mm:ss AM/PM";
  return t.hasTime() ? "m/d/yyyy h:mm:ss AM/PM" : "m/d/yyyy";
}

class XlsxWriteSession {
 public:
  XlsxWriteSession(lxw_workbook* book, const std::filesystem::path& target) : book_(book), target_(target) {}

  lxw_format* format(std::string_view code, bool bold, bool italic = false) {
    if (code == kGeneral && !bold && !italic) return nullptr;
    auto key = std::make_tuple(std::string(code), bold, italic);
    const auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    if (f == nullptr) throw FileSaveError(target_, "there is not enough memory");
    if (code != kGeneral) format_set_num_format(f, std::string(code).c_str());
    if (bold) format_set_bold(f);
    if (italic) format_set_italic(f);
    formats_.emplace(std::move(key), f);
    return f;
  }

  void writeSheet(lxw_worksheet* ws, const MemorySheet& sheet) {
    std::optional<std::string> problem;
    sheet.forEachCell([&](const CellAddress& a, const CellView& cell) {
      if (problem) return;
      const lxw_error error = writeCell(ws, a, cell);
      if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        problem = "cell " + CellAddressText(a) + " of sheet \"" + sheet.name() +
                  "\" holds more than 32,767 characters";
      } else if (error != LXW_NO_ERROR) {
        problem = "cell " + CellAddressText(a) + " of sheet \"" + sheet.name() + "\" cannot be written (" +
                  lxw_strerror(error) + ")";
      }
    });
    if (problem) throw FileSaveError(target_, *problem);
  }

 private:
  lxw_error writeCell(lxw_worksheet* ws, const CellAddress& a, const CellView& cell) {
    const auto row = static_cast<lxw_row_t>(a.row - 1);
    const auto col = static_cast<lxw_col_t>(a.column - 1);
    const CellValue& v = cell.value;
    std::string code(cell.numberFormat);
    std::optional<double> serial;
    if (v.kind() == CellValue::Kind::DateTime) {
      serial = FileSerialFromDate(v.date());
      if (!IsDateTimeFormat(code)) code = DefaultDateFormat(v.date());
    }
    lxw_format* fmt = format(code, cell.bold, cell.italic);

    if (!cell.formula.empty()) {
      const std::string formula(cell.formula);
      switch (v.kind()) {
        case CellValue::Kind::Number:
          return worksheet_write_formula_num(ws, row, col, formula.c_str(), fmt, v.number());
        case CellValue::Kind::DateTime:
          if (serial) return worksheet_write_formula_num(ws, row, col, formula.c_str(), fmt, *serial);
          return worksheet_write_formula_str(ws, row, col, formula.c_str(), fmt, ValueToText(v).c_str());
        case CellValue::Kind::Boolean:
          return worksheet_write_formula_num(ws, row, col, formula.c_str(), fmt, v.boolean() ? 1 : 0);
        case CellValue::Kind::Text:
          return worksheet_write_formula_str(ws, row, col, formula.c_str(), fmt, v.text().c_str());
        case CellValue::Kind::Error:
          return worksheet_write_formula_str(ws, row, col, formula.c_str(), fmt, v.error().text.c_str());
        case CellValue::Kind::Empty:
          // An empty result makes the reader recalculate.
          return worksheet_write_formula_str(ws, row, col, formula.c_str(), fmt, "");
      }
    }
    switch (v.kind()) {
      case CellValue::Kind::Number:
        return worksheet_write_number(ws, row, col, v.number(), fmt);
      case CellValue::Kind::DateTime:
        if (serial) return worksheet_write_number(ws, row, col, *serial, fmt);
        // Before 1900 a workbook file cannot hold a date: keep what the cell showed.
        return worksheet_write_string(ws, row, col, ValueToText(v).c_str(),
                                      format(kGeneral, cell.bold, cell.italic));
      case CellValue::Kind::Text:
        if (v.text().empty()) return worksheet_write_blank(ws, row, col, fmt);
        return worksheet_write_string(ws, row, col, v.text().c_str(), fmt);
      case CellValue::Kind::Boolean:
        return worksheet_write_boolean(ws, row, col, v.boolean() ? 1 : 0, fmt);
      case CellValue::Kind::Error:
        return worksheet_write_string(ws, row, col, v.error().text.c_str(), fmt);
      case CellValue::Kind::Empty:
        return fmt == nullptr ? LXW_NO_ERROR : worksheet_write_blank(ws, row, col, fmt);
    }
    return LXW_NO_ERROR;
  }

  lxw_workbook* book_;
  const std::filesystem::path& target_;
  std::map<std::tuple<std::string, bool, bool>, lxw_format*> formats_;
};

// The writer takes widths in characters and adds the cell padding itself (5 pixels at 7 pixels a
// character, as the file format counts); a width the file gave already holds that padding.
double WriterColumnWidth(double fileWidth) {
  constexpr double kDigit = 7, kPadding = 5;
  if (fileWidth * kDigit < kDigit + kPadding) return fileWidth * kDigit / (kDigit + kPadding);
  return fileWidth - kPadding / kDigit + 1e-9;
}

// Column widths and hidden columns go before the first row: the rows are written as they come.
void WriteColumns(lxw_worksheet* ws, const MemorySheet& sheet, const std::filesystem::path& target) {
  for (const auto& [column, look] : sheet.columnLooks()) {
    lxw_row_col_options options{};
    options.hidden = look.hidden ? 1 : 0;
    const auto c = static_cast<lxw_col_t>(column - 1);
    const double width = look.width > 0 ? WriterColumnWidth(look.width) : LXW_DEF_COL_WIDTH;
    if (worksheet_set_column_opt(ws, c, c, width, nullptr, &options) != LXW_NO_ERROR) {
      throw FileSaveError(target, "the width of column " + std::to_string(column) + " cannot be written");
    }
  }
}

struct WorkbookFreer {
  // Only reached on an error path: the half-made workbook is dropped without being written.
  void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

}  // namespace

void WriteXlsx(const MemoryWorkbook& constBook, const std::filesystem::path& target) {
  // The workbook interface hands out sheets through non-const calls; nothing here changes them.
  auto& book = const_cast<MemoryWorkbook&>(constBook);
  AtomicFileReplacement file(target);

  // The library's own lines stay off the user's output; a failure ends in our FileSaveError.
  std::optional<QuietStderr> quiet(std::in_place);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go out as they are written; cells come in row order
  std::unique_ptr<lxw_workbook, WorkbookFreer> workbook(
      workbook_new_opt(file.temporaryPath().string().c_str(), &options));
  if (!workbook) throw FileSaveError(target, "the file cannot be created");

  XlsxWriteSession session(workbook.get(), target);
  const Sheet* active = book.activeSheet();
  for (int i = 1; i <= book.sheetCount(); ++i) {
    MemorySheet& sheet = book.sheet(i);
    const std::string name = sheet.name();
    lxw_worksheet* ws = workbook_add_worksheet(workbook.get(), name.c_str());
    if (ws == nullptr) throw FileSaveError(target, "the sheet name \"" + name + "\" cannot be written");
    WriteColumns(ws, sheet, target);
    session.writeSheet(ws, sheet);
    if (&sheet == active) {
      worksheet_activate(ws);
    } else if (sheet.hidden()) {
      worksheet_hide(ws);  // the shown sheet cannot be a hidden one
    }
  }
  const lxw_error closed = workbook_close(workbook.release());
  quiet.reset();
  if (closed != LXW_NO_ERROR) {
    throw FileSaveError(target, std::string("the file cannot be written (") + lxw_strerror(closed) + ")");
  }
  file.commit();
}

}  // namespace vlrs
