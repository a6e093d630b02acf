/*
 * Turns one sheet row into a number, a message and URL-encoded cell data. readNumber comes first,
 * and compose runs only for a usable number. Results and failures go into ComposedRow, which needs
 * a reset before each row because compose does not clear earlier findings. The composer itself
 * stays unchanged.
 */
#include "submit/row_compose.h"

#include <utility>

#include "base/cp1252.h"
#include "gateway/url_encode.h"
#include "host/host.h"
#include "submit/cell_data.h"
#include "submit/mobile_number.h"
#include "submit/text_replace.h"

namespace vlrs {

void ComposedRow::reset(std::int32_t r) {
  row = r;
  number.clear();
  usable = false;
  numberFailure = nullptr;
  composed = false;
  uncalculatedColumn.reset();
  message.clear();
  unencodable.reset();
  cellData.clear();
  restFailure = nullptr;
}

RowComposer::RowComposer(std::string messageTemplate, std::vector<Placeholder> placeholders,
                         ColumnCells mobile)
    : template_(std::move(messageTemplate)),
      placeholders_(std::move(placeholders)),
      mobile_(std::move(mobile)) {}

void RowComposer::readNumber(const Sheet& sheet, ComposedRow& row) const {
  const CellValue value = sheet.value(mobile_.at(row.row));
  row.number = CleanedNumber(value);
  row.usable = IsUsableNumber(value, row.number);
}

void RowComposer::compose(const Sheet& sheet, ComposedRow& row, Scratch& scratch) const {
  row.composed = true;
  for (std::size_t i = 0; i < placeholders_.size(); ++i) {
    // All placeholder columns are checked before any text is built, so a row with an uncalculated
    // formula leaves no half-filled message. The index of the first such column is kept.
    if (sheet.holdsUncalculatedFormula(placeholders_[i].column.at(row.row))) {
      row.uncalculatedColumn = i;
      return;
    }
  }
  row.message.assign(template_);
  row.cellData.clear();
  std::string& entry = scratch.entry;
  for (std::size_t i = 0; i < placeholders_.size(); ++i) {
    const Placeholder& p = placeholders_[i];
    const std::string text = sheet.text(p.column.at(row.row));
    // Only the first character that cannot be encoded is recorded; composing goes on regardless.
    if (!row.unencodable) {
      if (const auto bad = FindFirstUnencodable(text)) row.unencodable = bad->codePoint;
    }
    ReplaceInPlace(row.message, scratch.replaced, p.token, text);
    entry.clear();
    AppendCellEntry(entry, i == 0, p.name, text);
    AppendUrlEncoded(row.cellData, entry);
  }
}

// Exceptions are stored instead of thrown, in separate fields for the number and the rest, so the
// caller can tell which step failed and rethrow later.
void RowComposer::composeKeepingFailures(const Sheet& sheet, ComposedRow& row, Scratch& scratch) const {
  try {
    readNumber(sheet, row);
  } catch (...) {
    row.numberFailure = std::current_exception();
    return;
  }
  if (!row.usable) return;
  try {
    compose(sheet, row, scratch);
  } catch (...) {
    row.restFailure = std::current_exception();
  }
}

}  // namespace vlrs
