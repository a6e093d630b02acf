/*
 * Joins a table and a row of sheet tabs to an in-memory workbook. refresh() is the hub: it matches
 * the tabs to the workbook, asks for the active sheet, swaps in that sheet's model and follows its
 * selected column. A picked tab runs the other way, activating its sheet and then calling
 * refresh(). syncing_ marks changes the code makes to the widgets itself, so that the tab and
 * column width handlers ignore them. Qt indices count from 0 and the workbook's rows, columns and
 * sheets from 1, so crossings add or subtract 1.
 */
#include "app/workbook_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/qt_text.h"
#include "app/sheet_cell_delegate.h"
#include "app/sheet_model.h"
#include "base/column_letters.h"
#include "host/memory_host.h"

namespace vlrs::qt {

namespace {

constexpr int kRowHeightPx = 20;
constexpr int kColumnWidthPx = 64;
constexpr int kDigitWidthPx = 7;

}  // namespace

WorkbookView::WorkbookView(MemoryWorkbook& book, QWidget* parent)
    : QWidget(parent), book_(book), table_(new QTableView(this)), tabs_(new QTabBar(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(table_, 1);
  layout->addWidget(tabs_, 0, Qt::AlignLeft);

  // Fixed row heights keep a million rows as cheap as ten: the header never measures them.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeightPx);
  table_->horizontalHeader()->setDefaultSectionSize(kColumnWidthPx);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->setWordWrap(false);
  table_->setCornerButtonEnabled(true);
  table_->setItemDelegate(new SheetCellDelegate(table_));
  // Lets eventFilter() see the table's key presses before the table acts on them.
  table_->installEventFilter(this);
  // Widths are the shown sheet's own.
  QObject::connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
                   [this](int column, int, int width) {
                     // When applyColumnWidths resets the old sheet's columns, the new model is
                     // already set; unchecked, those resets would be stored as the new sheet's
                     // widths.
                     if (syncing_) return;
                     MemorySheet* sheet = shownSheet();
                     if (sheet == nullptr) return;
                     widths_[sheet][column] = width;
                     // The workbook keeps the width, so that saving keeps it too.
                     try {
                       // Width 0 is stored as hidden, the reverse of FileColumnWidths, which gives
                       // a hidden column 0 pixels.
                       sheet->setColumnWidth(column + 1, CharactersFromPixels(width), width == 0);
                     } catch (...) {
                       // a closed workbook keeps nothing
                     }
                   });
  // The scroll bar spans the rows in use and a screen more; near its end it grows by another screen.
  QObject::connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    auto* model = dynamic_cast<SheetModel*>(table_->model());
    if (model == nullptr || value < table_->verticalScrollBar()->maximum()) return;
    // A viewport 600 pixels high holds 30 rows, so the model grows by 30 or by kRowsBeyondData,
    // whichever is more.
    model->growTo(model->rowCount() +
                  std::max(SheetModel::kRowsBeyondData, table_->viewport()->height() / kRowHeightPx));
  });

  tabs_->setShape(QTabBar::TriangularSouth);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // The signal also comes while syncTabs rebuilds the tabs, and with -1 once the last tab is
    // gone; neither is a pick by the user.
    if (syncing_ || index < 0) return;
    try {
      // A tab that outlived its sheet activates nothing, and the refresh below rebuilds the tabs.
      if (index < book_.sheetCount()) book_.activate(book_.sheet(index + 1));
    } catch (...) {
      return;  // a closed workbook keeps what it shows
    }
    // Refreshed before the callback runs, so that the callback finds the picked sheet in the grid.
    refresh();
    changed();
  });

  auto* clear = new QShortcut(QKeySequence::Delete, table_);
  // Fires only while the table itself has the focus, so Delete in an open cell editor still edits
  // the text.
  clear->setContext(Qt::WidgetShortcut);
  QObject::connect(clear, &QShortcut::activated, this, [this] { clearSelection(); });

  refresh();
}

WorkbookView::~WorkbookView() = default;

// The table's model is the one record of which sheet is shown, so there is no second field to keep
// in step.
MemorySheet* WorkbookView::shownSheet() const {
  auto* model = dynamic_cast<SheetModel*>(table_->model());
  return model == nullptr ? nullptr : &model->sheet();
}

// Safe to repeat: parts that already match are left as they are. A disconnected workbook, or one
// that throws while the tabs or active sheet are read, leaves the last picture standing.
void WorkbookView::refresh() {
  MemorySheet* active = nullptr;
  try {
    if (!book_.connected()) return;
    syncTabs();
    active = book_.activeSheet();
  } catch (...) {
    return;
  }
  // Setting a model replaces the selection, so it is done only when another sheet became active.
  if (active != shownSheet()) showSheet(active);
  if (active == nullptr) return;
  // setCurrentIndex emits currentChanged, whose handler would otherwise activate the sheet and
  // call refresh() again.
  syncing_ = true;
  const int position = book_.positionOf(*active) - 1;
  if (tabs_->currentIndex() != position) tabs_->setCurrentIndex(position);
  syncing_ = false;
  // The entry exists by now: showSheet made it when this sheet was first shown.
  models_[active]->refresh();
  // Cells a form wrote show with the next paint.
  table_->viewport()->update();
  followSelectedColumn(*active);
}

// Compares the count and the names first and rebuilds all tabs on any difference. The rebuild does
// not restore the current tab; refresh() sets it afterwards.
void WorkbookView::syncTabs() {
  const int count = book_.sheetCount();
  bool same = tabs_->count() == count;
  for (int i = 0; same && i < count; ++i) same = tabs_->tabText(i) == ToQString(book_.sheet(i + 1).name());
  if (same) return;
  syncing_ = true;
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (int i = 1; i <= count; ++i) tabs_->addTab(ToQString(book_.sheet(i).name()));
  syncing_ = false;
}

// Each sheet's model is made once, owned by this view and reused when the sheet comes back. A null
// sheet empties the grid.
void WorkbookView::showSheet(MemorySheet* sheet) {
  // Read before setModel, after which shownSheet() would name the new sheet.
  MemorySheet* before = shownSheet();
  if (sheet == nullptr) {
    table_->setModel(nullptr);
    return;
  }
  // A reference into the map, so the assignment below also stores the new model there.
  SheetModel*& model = models_[sheet];
  if (model == nullptr) {
    model = new SheetModel(*sheet, this);
    QObject::connect(model, &SheetModel::dataChanged, this,
                     [this](const QModelIndex& a, const QModelIndex& b) {
                       // One edited cell is the user's; the whole sheet repainted is a refresh.
                       if (a == b) changed();
                     });
  }
  table_->setModel(model);
  applyColumnWidths(before, sheet);
  // The table gets a new selection model with each setModel, so this connection is made anew.
  // Through it, moving the current cell also reaches onChange_.
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this] { changed(); });
  // The column a form selected before this sheet was shown is selected now.
  seenColumn_.erase(sheet);
}

// All sheets share one header, so the columns the old sheet had set go back to 64 pixels first.
// Otherwise a column 120 pixels wide there would stay 120 in a sheet that sets no width for it.
void WorkbookView::applyColumnWidths(MemorySheet* from, MemorySheet* to) {
  syncing_ = true;
  QHeaderView* header = table_->horizontalHeader();
  if (from != nullptr) {
    for (const auto& [column, width] : widths_[from]) header->resizeSection(column, kColumnWidthPx);
  }
  // The sheet's stored widths are read on its first showing only; from then on this map, which
  // also takes the user's drags, decides.
  if (widths_.count(to) == 0) widths_[to] = FileColumnWidths(*to);
  for (const auto& [column, width] : widths_[to]) header->resizeSection(column, width);
  syncing_ = false;
}

std::map<int, int> WorkbookView::FileColumnWidths(const MemorySheet& sheet) {
  std::map<int, int> out;
  try {
    for (const auto& [column, look] : sheet.columnLooks()) {
      if (column < 1 || column > kColumnCount) continue;
      out[column - 1] = look.hidden ? 0 : PixelsFromCharacters(look.width);
    }
  } catch (...) {
    return {};  // a closed workbook shows the standard widths
  }
  return out;
}

int WorkbookView::PixelsFromCharacters(double width) {
  // A file's widths count digits of its default font, 7 pixels wide here, the cell's padding included
  // (the standard 64 pixels are stored as 9.140625).
  if (width <= 0) return 0;
  // For 9.140625: 256 times that is 2340, plus trunc(128 / 7) = 18 makes 2358, and 2358 / 256 * 7
  // = 64.48 is cut to 64.
  return static_cast<int>(
      std::trunc((256.0 * width + std::trunc(128.0 / kDigitWidthPx)) / 256.0 * kDigitWidthPx));
}

double WorkbookView::CharactersFromPixels(int px) {
  if (px <= 0) return 0;
  // Rounds to two decimals: 64 / 7 = 9.1428 becomes 9.14, which PixelsFromCharacters turns back
  // into 64.
  return std::trunc(static_cast<double>(px) / kDigitWidthPx * 100.0 + 0.5) / 100.0;
}

// The bottom right corner of the used range, or the first cell when nothing is used. A failed read
// gives an invalid index, which goTo ignores.
QModelIndex WorkbookView::lastUsedCell() const {
  MemorySheet* sheet = shownSheet();
  auto* model = dynamic_cast<SheetModel*>(table_->model());
  if (sheet == nullptr || model == nullptr) return {};
  std::optional<UsedRange> used;
  try {
    used = sheet->usedRange();
  } catch (...) {
    return {};
  }
  if (!used) return model->index(0, 0);
  // The model may hold fewer rows than the sheet, so it grows to the target row before the index
  // is made.
  model->growTo(used->last.row);
  return model->index(used->last.row - 1, used->last.column - 1);
}

// With A1 to A3 and A7 filled, Down goes from A1 to A3, from A3 to A7 and from A7 to the sheet's
// last row. Any other key, a missing sheet or a failed read of the used range returns the start
// unchanged.
QModelIndex WorkbookView::dataEdge(const QModelIndex& from, int key) const {
  MemorySheet* sheet = shownSheet();
  auto* model = dynamic_cast<SheetModel*>(table_->model());
  if (sheet == nullptr || model == nullptr || !from.isValid()) return from;
  int dr = 0;
  int dc = 0;
  switch (key) {
    case Qt::Key_Down:
      dr = 1;
      break;
    case Qt::Key_Up:
      dr = -1;
      break;
    case Qt::Key_Right:
      dc = 1;
      break;
    case Qt::Key_Left:
      dc = -1;
      break;
    default:
      return from;
  }
  const int lastRow = model->sheetRows();
  const int lastColumn = model->columnCount();
  std::optional<UsedRange> used;
  try {
    used = sheet->usedRange();
  } catch (...) {
    return from;
  }
  const auto filled = [&](int row, int column) {
    try {
      return sheet->cell(CellAddress{row, column}).has_value();
    } catch (...) {
      // A cell that cannot be read counts as empty, so the walk goes on without it.
      return false;
    }
  };
  const auto inside = [&](int row, int column) {
    return row >= 1 && row <= lastRow && column >= 1 && column <= lastColumn;
  };
  int row = from.row() + 1;
  int column = from.column() + 1;
  if (!inside(row + dr, column + dc)) return from;
  // Beyond the used range nothing is filled: straight to the sheet's edge.
  const auto pastData = [&](int r, int c) {
    // Looks only in the direction of travel. Without it, Down from the last filled cell would read
    // every row left in the sheet.
    return !used || (dr > 0 && r > used->last.row) || (dc > 0 && c > used->last.column) ||
           (dr < 0 && r < used->first.row) || (dc < 0 && c < used->first.column);
  };
  const auto edge = [&] {
    // Only the axis of travel jumps; Right from B5 on an empty sheet stays in row 5.
    const int r = dr > 0 ? lastRow : dr < 0 ? 1 : row;
    const int c = dc > 0 ? lastColumn : dc < 0 ? 1 : column;
    return std::pair{r, c};
  };
  std::pair<int, int> target;
  // Needs the neighbour filled too: from the last cell of a run the key must leave the run.
  if (filled(row, column) && filled(row + dr, column + dc)) {
    // Along the run of filled cells to its last one.
    while (inside(row + dr, column + dc) && filled(row + dr, column + dc)) {
      row += dr;
      column += dc;
    }
    target = {row, column};
  } else {
    // Over the empty cells to the next filled one, or to the edge.
    row += dr;
    column += dc;
    // Starts one cell past the origin, as a filled origin would end the search at once.
    while (inside(row, column) && !filled(row, column) && !pastData(row, column)) {
      row += dr;
      column += dc;
    }
    // The loop also ends outside the sheet or past the data; only a filled cell is a target of its
    // own.
    target = inside(row, column) && filled(row, column) ? std::pair{row, column} : edge();
  }
  model->growTo(target.first);
  return model->index(target.first - 1, target.second - 1);
}

void WorkbookView::goTo(const QModelIndex& target) {
  if (!target.isValid()) return;
  table_->setCurrentIndex(target);
  table_->scrollTo(target);
}

bool WorkbookView::eventFilter(QObject* watched, QEvent* event) {
  // An open cell editor has the keys itself; these reach the grid only.
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys may carry the keypad flag, which would spoil the comparison with plain Ctrl.
    // Ctrl+Shift does not match and goes on to the table.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
      if (key->key() == Qt::Key_End) {
        goTo(lastUsedCell());
        return true;
      }
      if (key->key() == Qt::Key_Home) {
        goTo(table_->model() != nullptr ? table_->model()->index(0, 0) : QModelIndex());
        return true;
      }
      switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Right:
          goTo(dataEdge(table_->currentIndex(), key->key()));
          // Returning true keeps the key from the table, which would otherwise move the cell
          // again.
          return true;
        default:
          break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Acts only when the sheet's selected column differs from the one last seen, so that repeated
// refreshes do not undo what the user has selected since.
void WorkbookView::followSelectedColumn(MemorySheet& sheet) {
  const int column = sheet.selectedColumn();
  auto [it, inserted] = seenColumn_.try_emplace(&sheet, 0);
  if (!inserted && it->second == column) return;
  it->second = column;
  if (column >= 1 && column <= table_->model()->columnCount()) {
    table_->selectColumn(column - 1);
    // Aims at the topmost visible row, so the grid scrolls sideways without losing its vertical
    // place.
    table_->scrollTo(table_->model()->index(table_->rowAt(0) < 0 ? 0 : table_->rowAt(0), column - 1));
  }
}

void WorkbookView::clearSelection() {
  MemorySheet* sheet = shownSheet();
  if (sheet == nullptr || table_->selectionModel() == nullptr) return;
  const auto used = sheet->usedRange();
  if (!used) return;
  bool any = false;
  // Only the filled part of each selected range: a whole column costs its filled cells, not a million.
  for (const QItemSelectionRange& r : table_->selectionModel()->selection()) {
    // Cuts the selection to the used range: with A1:C10 in use, a selected column B shrinks to
    // rows 1 to 10. A range outside it gets top > bottom or left > right, and nothing runs.
    const int top = std::max(r.top() + 1, used->first.row);
    const int bottom = std::min(r.bottom() + 1, used->last.row);
    const int left = std::max(r.left() + 1, used->first.column);
    const int right = std::min(r.right() + 1, used->last.column);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        const CellAddress a{row, column};
        // Empty cells are skipped, so clearing only empty cells reports no change.
        if (!sheet->cell(a)) continue;
        sheet->setValueAsTyped(a, "");
        any = true;
      }
    }
  }
  if (any) {
    table_->viewport()->update();
    changed();
  }
}

}  // namespace vlrs::qt
