#pragma once
#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/workbook_save_plan.h"

class QLabel;
class QMenu;
class QTabWidget;

namespace vlrs {
class Context;
class DiskWorkbookFiles;
class MemoryApplication;
class MemoryWorkbook;
}  // namespace vlrs

namespace vlrs::qt {

class QtCommandBars;
class QtUi;
class WorkbookView;

// The window that stands where the spreadsheet application stood: it opens .xlsx, .xls and .csv
// workbooks (File menu, command line, drag and drop) into the in-memory application, shows each
// workbook's sheets as tabs over a grid, lets the user edit cells, saves by the save plan (never
// over a file without asking, the previous version kept, losses named), asks before closing a
// workbook with unsaved changes, and carries the menu bar and toolbars the add-in builds on.
class HostWindow : public QMainWindow {
 public:
  // `disk` gives the save plan what a loaded file held; without it saving goes straight through the
  // application.
  HostWindow(Context& ctx, MemoryApplication& app, QtUi& ui, DiskWorkbookFiles* disk);
  ~HostWindow() override;

  QtCommandBars& commandBars() const { return *commandBars_; }
  QTabWidget* workbookTabs() const { return books_; }
  WorkbookView* viewOf(const MemoryWorkbook& book) const;
  WorkbookView* currentView() const;

  // Each shows what went wrong itself and gives false then.
  bool openWorkbook(const QString& path);
  bool saveWorkbook(MemoryWorkbook& book, bool askForName);
  bool closeWorkbook(MemoryWorkbook& book);
  // Closes every workbook, asking about unsaved changes; false when the user kept one open.
  bool closeAllWorkbooks();

  // Follows what the application did on its own: workbooks opened or closed, the active workbook
  // and sheet, a selected column, cells written by a form.
  void refresh();

  // Where "Save As" asks for a file name; tests answer it themselves. Nothing cancels.
  using SaveNamePrompt = std::function<std::optional<QString>(const QString& suggested)>;
  void setSaveNamePrompt(SaveNamePrompt prompt) { saveNamePrompt_ = std::move(prompt); }

  // The workbook file types the window opens.
  static bool IsWorkbookFile(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void fillWindowMenu();
  void fillViewMenu();
  void openFromDialog();
  void newWorkbook();
  void saveCurrent(bool askForName);
  void closeCurrent();
  void about();
  void showError(const QString& title);
  bool runSave(MemoryWorkbook& book, std::filesystem::path target);
  std::optional<QString> askSaveName(const QString& suggested);
  void afterCommand();
  void updateTitles();
  void updateCellStatus();

  Context& ctx_;
  MemoryApplication& app_;
  QtUi& ui_;
  DiskWorkbookFiles* disk_;
  QTabWidget* books_;
  QLabel* cellStatus_;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  std::unique_ptr<QtCommandBars> commandBars_;
  std::map<const MemoryWorkbook*, WorkbookView*> views_;
  SaveConfirmations confirmations_;
  SaveNamePrompt saveNamePrompt_;
  QTimer refreshTimer_;
  bool syncing_ = false;
};

}  // namespace vlrs::qt
