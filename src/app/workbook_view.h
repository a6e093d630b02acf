#pragma once
#include <QWidget>
#include <functional>
#include <map>

class QTabBar;
class QTableView;
class QModelIndex;

namespace vlrs {
class MemorySheet;
class MemoryWorkbook;
}  // namespace vlrs

namespace vlrs::qt {

class SheetModel;

// One open workbook: the active sheet's grid over the sheet tabs, as the spreadsheet shows it.
// Picking a tab activates that sheet in the workbook; refresh() follows what the workbook did on its
// own (sheets added or renamed, another sheet activated, a column selected, cells written).
class WorkbookView : public QWidget {
 public:
  WorkbookView(MemoryWorkbook& book, QWidget* parent);
  ~WorkbookView() override;

  MemoryWorkbook& workbook() const { return book_; }
  QTableView* table() const { return table_; }
  QTabBar* sheetTabs() const { return tabs_; }
  // The sheet shown in the grid, nothing when the workbook has none.
  MemorySheet* shownSheet() const;

  void refresh();
  // The cell a Ctrl+arrow key goes to from `from` (0-based row and column), as a spreadsheet finds
  // the edge of the data; Ctrl+End goes to the last used cell.
  QModelIndex dataEdge(const QModelIndex& from, int key) const;
  QModelIndex lastUsedCell() const;
  // The widths a sheet's file gives its columns (0-based column -> pixels).
  static std::map<int, int> FileColumnWidths(const MemorySheet& sheet);
  // A file's column width (characters of its default font) in pixels here, and back.
  static int PixelsFromCharacters(double width);
  static double CharactersFromPixels(int px);
  // Empties the selected cells (the Delete key).
  void clearSelection();
  // Runs when the user changed a cell or picked a sheet.
  void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void syncTabs();
  void applyColumnWidths(MemorySheet* from, MemorySheet* to);
  void goTo(const QModelIndex& target);
  void showSheet(MemorySheet* sheet);
  void followSelectedColumn(MemorySheet& sheet);
  void changed() {
    if (onChange_) onChange_();
  }

  MemoryWorkbook& book_;
  QTableView* table_;
  QTabBar* tabs_;
  std::map<const MemorySheet*, SheetModel*> models_;
  std::map<const MemorySheet*, int> seenColumn_;
  // Each sheet's column widths (0-based column -> pixels), as the user or the file left them.
  std::map<const MemorySheet*, std::map<int, int>> widths_;
  std::function<void()> onChange_;
  bool syncing_ = false;
};

}  // namespace vlrs::qt
