#pragma once
#include <QAbstractTableModel>

namespace vlrs {
class MemorySheet;
}

namespace vlrs::qt {

// A worksheet as a table: columns "A" to "IV", rows 1 to the sheet's row count. Every cell is read
// from the sheet when the view paints it, so a million-row sheet costs nothing until it is seen.
// Editing stores the text as typing it would (setValueAsTyped).
class SheetModel : public QAbstractTableModel {
 public:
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

 private:
  MemorySheet& sheet_;
  int rows_;
};

}  // namespace vlrs::qt
