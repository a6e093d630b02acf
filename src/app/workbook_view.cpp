#include "app/workbook_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/qt_text.h"
#include "app/sheet_model.h"
#include "host/memory_host.h"

namespace vlrs::qt {

namespace {

constexpr int kRowHeightPx = 20;
constexpr int kColumnWidthPx = 64;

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

  tabs_->setShape(QTabBar::TriangularSouth);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    try {
      if (index < book_.sheetCount()) book_.activate(book_.sheet(index + 1));
    } catch (...) {
      return;  // a closed workbook keeps what it shows
    }
    refresh();
    changed();
  });

  auto* clear = new QShortcut(QKeySequence::Delete, table_);
  clear->setContext(Qt::WidgetShortcut);
  QObject::connect(clear, &QShortcut::activated, this, [this] { clearSelection(); });

  refresh();
}

WorkbookView::~WorkbookView() = default;

MemorySheet* WorkbookView::shownSheet() const {
  auto* model = dynamic_cast<SheetModel*>(table_->model());
  return model == nullptr ? nullptr : &model->sheet();
}

void WorkbookView::refresh() {
  MemorySheet* active = nullptr;
  try {
    if (!book_.connected()) return;
    syncTabs();
    active = book_.activeSheet();
  } catch (...) {
    return;
  }
  if (active != shownSheet()) showSheet(active);
  if (active == nullptr) return;
  syncing_ = true;
  const int position = book_.positionOf(*active) - 1;
  if (tabs_->currentIndex() != position) tabs_->setCurrentIndex(position);
  syncing_ = false;
  models_[active]->refresh();
  // Cells a form wrote show with the next paint.
  table_->viewport()->update();
  followSelectedColumn(*active);
}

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

void WorkbookView::showSheet(MemorySheet* sheet) {
  if (sheet == nullptr) {
    table_->setModel(nullptr);
    return;
  }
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
  QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this] { changed(); });
  // The column a form selected before this sheet was shown is selected now.
  seenColumn_.erase(sheet);
}

void WorkbookView::followSelectedColumn(MemorySheet& sheet) {
  const int column = sheet.selectedColumn();
  auto [it, inserted] = seenColumn_.try_emplace(&sheet, 0);
  if (!inserted && it->second == column) return;
  it->second = column;
  if (column >= 1 && column <= table_->model()->columnCount()) {
    table_->selectColumn(column - 1);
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
    const int top = std::max(r.top() + 1, used->first.row);
    const int bottom = std::min(r.bottom() + 1, used->last.row);
    const int left = std::max(r.left() + 1, used->first.column);
    const int right = std::min(r.right() + 1, used->last.column);
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        const CellAddress a{row, column};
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
