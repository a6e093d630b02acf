/*
 * Chooses what a grid cell shows in the width it has, then draws it. ShownText decides from the
 * model's display text and its two number roles. paint works out the room the style leaves, asks
 * ShownText, and either lets the style draw the cell or draws long text itself across empty
 * neighbours. Nothing is stored between paints, so a resized column gets its new text when it is
 * next painted.
 */
#include "app/sheet_cell_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "app/general_number_text.h"
#include "app/qt_text.h"
#include "app/sheet_model.h"

namespace vlrs::qt {

namespace {

// Room a cell keeps free at each side of its text.
constexpr int kTextMarginPx = 3;

// Adds signs while the whole string still fits: at 7 px each, 30 px of room gives four. Room for
// less than one gives an empty text.
QString Hashes(const QFontMetrics& metrics, int room) {
  QString out;
  while (metrics.horizontalAdvance(out + QLatin1Char('#')) <= room) out += QLatin1Char('#');
  return out;
}

}  // namespace

QString SheetCellDelegate::ShownText(const QModelIndex& index, const QFont& font, int room) {
  const QString text = index.data(Qt::DisplayRole).toString();
  const QVariant number = index.data(SheetModel::kNumberRole);
  // Anything that is not a number comes back whole, even if too long; paint deals with the
  // overflow.
  if (!number.isValid()) return text;
  const QFontMetrics metrics(font);
  if (index.data(SheetModel::kGeneralRole).toBool()) {
    // The callback tells GeneralNumberText whether a candidate text fits the room in this font.
    return ToQString(GeneralNumberText(number.toDouble(), [&](const std::string& s) {
      return metrics.horizontalAdvance(ToQString(s)) <= room;
    }));
  }
  return metrics.horizontalAdvance(text) <= room ? text : Hashes(metrics, room);
}

void SheetCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  initStyleOption(&o, index);
  const QStyle* style = o.widget != nullptr ? o.widget->style() : QApplication::style();
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
  // The style keeps a margin inside the text rectangle too.
  const int room =
      textRect.width() - 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1);
  // Uses the option's font, which initStyleOption has filled in from the model, so bold cells are
  // measured in bold.
  const QString shown = ShownText(index, o.font, room);
  o.text = shown;
  const QFontMetrics metrics(o.font);
  // An alignment without a horizontal part counts as left.
  const bool leftAligned = (o.displayAlignment & Qt::AlignHorizontal_Mask) == Qt::AlignLeft ||
                           (o.displayAlignment & Qt::AlignHorizontal_Mask) == 0;
  const bool isText = !index.data(SheetModel::kNumberRole).isValid();
  const int need = metrics.horizontalAdvance(shown) + 2 * kTextMarginPx;
  if (!isText || !leftAligned || metrics.horizontalAdvance(shown) <= room ||
      (o.state & QStyle::State_Editing)) {
    // Drawn from this option: the base class would fill the text in again from the model.
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    return;
  }
  // Text runs on over the empty neighbours to its right.
  const QAbstractItemModel* model = index.model();
  // With the text cleared, the style draws only the rest of the cell, such as its background and
  // selection.
  o.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
  int reach = o.rect.width();
  if (const auto* view = qobject_cast<const QAbstractItemView*>(o.widget)) {
    // Widens the area until the text fits, a filled cell is met or the columns end. Text of 120 px
    // needs 126; an 80 px cell with an empty 64 px neighbour reaches 144 and stops.
    for (int column = index.column() + 1; column < model->columnCount() && reach < need; ++column) {
      const QModelIndex next = model->index(index.row(), column);
      if (!next.data(Qt::DisplayRole).toString().isEmpty()) break;
      reach += view->visualRect(next).width();
    }
  }
  // Clip, font and pen are restored afterwards, as the painter goes on to other cells.
  painter->save();
  const QRect area(o.rect.left() + kTextMarginPx, o.rect.top(), reach - 2 * kTextMarginPx, o.rect.height());
  painter->setClipRect(area);
  painter->setFont(o.font);
  const bool selected = (o.state & QStyle::State_Selected) != 0;
  painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter->restore();
}

}  // namespace vlrs::qt
