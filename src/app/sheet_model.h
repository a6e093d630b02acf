#pragma once
#include <QAbstractTableModel>

namespace vlrs {
class MemorySheet;
}

namespace vlrs::qt {

// A worksheet as a table: columns "A" to "IV"; rows to the last used row and a screen beyond it, and
// further as the user scrolls or jumps there (growTo), up to the sheet's row count, so that the
// scroll bar spans the data as a spreadsheet's does. Every cell is read from the sheet when the view
// paints it, so a million-row sheet costs nothing until it is seen. Editing stores the text as
// typing it would (setValueAsTyped).
class SheetModel : public QAbstractTableModel {
 public:
  // A number cell's value, for the view to show it as the column's width allows.
  static constexpr int kNumberRole = Qt::UserRole + 1;
  // True for a number cell in the General format: its digits depend on the width (see
  // GeneralNumberText); other number formats show "#" signs when they do not fit.
  static constexpr int kGeneralRole = Qt::UserRole + 2;
  // Rows shown past the last used row.
  static constexpr int kRowsBeyondData = 100;

  SheetModel(MemorySheet& sheet, QObject* parent);

  MemorySheet& sheet() const { return sheet_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Follows a change of the sheet's row count. Cells need no notice: the view reads them when it
  // paints (and a notice over the whole sheet would reset an open cell editor).
  void refresh();
  // Shows at least `rows` rows (within the sheet's row count).
  void growTo(int rows);
  // The sheet's own row count (the last row one can go to).
  int sheetRows() const;

 private:
  int wantedRows() const;

  MemorySheet& sheet_;
  int rows_ = 0;
};

}  // namespace vlrs::qt
