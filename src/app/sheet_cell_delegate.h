#pragma once
#include <QStyledItemDelegate>

namespace vlrs::qt {

// Draws a grid cell as a spreadsheet does: General numbers with as many digits as the column's width
// shows, other numbers as "#" signs when their text does not fit, and text that is too long running
// on over the empty cells to its right.
class SheetCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // What the cell shows where `roomPx` pixels are left for its text, in `font`.
  static QString ShownText(const QModelIndex& index, const QFont& font, int roomPx);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vlrs::qt
