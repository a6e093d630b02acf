/*
 * Serves a MemorySheet to a Qt table view, reading cells on demand and keeping only a row count of
 * its own. That count grows in growTo and shrinks only in refresh, and the view is told of either
 * change. Calls that read or write the sheet may throw, as for a closed workbook; they are caught
 * and become no rows, no data or a refused edit.
 */
#include "app/sheet_model.h"

#include <QFont>
#include <algorithm>

#include "app/qt_text.h"
#include "base/column_letters.h"
#include "host/memory_host.h"

namespace vlrs::qt {

namespace {

// Qt counts from 0 and the sheet from 1: index (0, 0) is row 1, column 1.
CellAddress AddressOf(const QModelIndex& index) {
  return CellAddress{index.row() + 1, index.column() + 1};
}

}  // namespace

// The sheet is held by reference and must outlive the model.
SheetModel::SheetModel(MemorySheet& sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {
  rows_ = wantedRows();
}

// A sheet that throws counts as having no rows, which makes refresh() empty the table.
int SheetModel::sheetRows() const {
  try {
    return sheet_.rowCount();
  } catch (...) {
    return 0;
  }
}

// Including rows_ keeps rows the user has already scrolled to. With 100 rows shown and data down
// to row 250 the result is 350, capped at the sheet's own count.
int SheetModel::wantedRows() const {
  int last = 0;
  try {
    if (const auto used = sheet_.usedRange()) last = used->last.row;
  } catch (...) {
    return 0;
  }
  return std::min(sheetRows(), std::max(rows_, last + kRowsBeyondData));
}

void SheetModel::growTo(int rows) {
  rows = std::min(rows, sheetRows());
  if (rows <= rows_) return;
  // Qt takes the first and last new row, both inclusive: growing from 100 to 350 announces 100 to
  // 349. rows_ must change between the begin and end calls.
  beginInsertRows({}, rows_, rows - 1);
  rows_ = rows;
  endInsertRows();
}

int SheetModel::rowCount(const QModelIndex& parent) const {
  // Cells of a table have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : rows_;
}

int SheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  try {
    const CellAddress a = AddressOf(index);
    switch (role) {
      case Qt::DisplayRole: {
        const auto cell = sheet_.cell(a);
        if (!cell) return {};
        return ShownText(sheet_.text(a));
      }
      case Qt::EditRole: {
        const auto cell = sheet_.cell(a);
        if (!cell) return QString();
        // A formula cell is edited as its formula, not its result.
        if (!cell->formula.empty()) return ToQString(cell->formula);
        return ToQString(ValueToText(cell->value));
      }
      case kNumberRole:
      case kGeneralRole: {
        const auto cell = sheet_.cell(a);
        // Dates, text and empty cells give an invalid value here, which is how the cell delegate
        // tells numbers from the rest.
        if (!cell || cell->value.kind() != CellValue::Kind::Number) return {};
        if (role == kNumberRole) return cell->value.number();
        return cell->numberFormat == "General";
      }
      case Qt::FontRole: {
        // No value leaves the view's own font in use.
        if (!sheet_.bold(a)) return {};
        QFont f;
        f.setBold(true);
        return f;
      }
      case Qt::TextAlignmentRole: {
        // As the spreadsheet shows them: numbers and dates to the right, booleans and errors centred.
        const auto cell = sheet_.cell(a);
        if (!cell) return {};
        switch (cell->value.kind()) {
          case CellValue::Kind::Number:
          case CellValue::Kind::DateTime:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
          case CellValue::Kind::Boolean:
          case CellValue::Kind::Error:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter | Qt::AlignVCenter));
          default:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
      }
      default:
        return {};
    }
  } catch (...) {
    // A closed workbook shows nothing.
    return {};
  }
}

// Stores the text as typed; if the sheet throws, the edit is refused and no change is announced.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  try {
    sheet_.setValueAsTyped(AddressOf(index), ToStd(value.toString()));
  } catch (...) {
    return false;
  }
  emit dataChanged(index, index);
  return true;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::DisplayRole) {
    // Section 0 is "A" and section 26 is "AA".
    if (orientation == Qt::Horizontal) return ToQString(ColumnLetters(section + 1));
    return section + 1;
  }
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Shrinking resets the whole model, while growth only inserts rows, which leaves the view's
// selection and scroll position alone.
void SheetModel::refresh() {
  const int sheetRows = this->sheetRows();
  if (rows_ > sheetRows) {
    // A closed workbook, or a sheet that holds fewer rows now.
    beginResetModel();
    rows_ = sheetRows;
    endResetModel();
    return;
  }
  growTo(wantedRows());
}

}  // namespace vlrs::qt
