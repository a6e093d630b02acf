/*
 * Shows the workbooks of an in-memory application as tabs and lets the user open, save and close
 * them from menus, keys and dropped files. Commands act on the application first; refresh() then
 * compares its list of workbooks with the tabs and adds, removes or selects tabs to match. A timer
 * runs the same pass, so changes made elsewhere show up without a signal. While refresh() moves
 * tabs, syncing_ keeps the tab handler from activating workbooks in answer. Saving picks a target,
 * has it planned, asks where the plan says so, and marks the workbook clean only after the write.
 * Exceptions from these commands end in a message box and a false or early return.
 */
#include "app/host_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "account/handler_error.h"
#include "app/qt_command_bars.h"
#include "app/qt_file_filter.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"
#include "app/sheet_model.h"
#include "app/workbook_view.h"
#include "base/column_letters.h"
#include "host/memory_host.h"
#include "platform/workbook_file_format.h"
#include "platform/workbook_files_disk.h"
#include "shell/context.h"

namespace vlrs::qt {

namespace {

// At 400 ms the window catches up about two and a half times a second, so whatever runs on each
// tick has to stay cheap when nothing changed.
constexpr int kRefreshIntervalMs = 400;
// Opening offers more types than saving: the save filter names only .xlsx and .csv, so a workbook
// opened from .xls is not offered its own type there.
const char* const kOpenFilter = "Workbooks (*.xlsx *.xlsm *.xls *.csv);;All Files (*)";
const char* const kSaveFilter = "Excel Workbook (*.xlsx);;CSV (Comma delimited) (*.csv)";

// Sheets count from 1. The flag ends the loop between sheets only; the sheet in which something
// was found is still walked to its end.
bool HasFormatsOrFormulas(MemoryWorkbook& book) {
  bool found = false;
  for (int i = 1; i <= book.sheetCount() && !found; ++i) {
    book.sheet(i).forEachCell([&found](const CellAddress&, const CellView& c) {
      if (c.bold || !c.formula.empty() || c.numberFormat != "General") found = true;
    });
  }
  return found;
}

// The error_code overload gives false instead of throwing when the path can't be examined, so such
// a path counts as not existing in the save plan.
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

// An unsaved change adds a star: "Book1" becomes "Book1 *".
QString TabText(MemoryWorkbook& book) {
  QString text = ToQString(book.name());
  if (book.dirty()) text += QStringLiteral(" *");
  return text;
}

}  // namespace

// The order in the body matters: the menus are built before the command bars that add to them, and
// the first refresh() comes last, when the tabs, the status label and the tab handler it relies on
// are in place.
HostWindow::HostWindow(Context& ctx, MemoryApplication& app, QtUi& ui, DiskWorkbookFiles* disk)
    : ctx_(ctx),
      app_(app),
      ui_(ui),
      disk_(disk),
      books_(new QTabWidget(this)),
      cellStatus_(new QLabel(this)) {
  setWindowTitle(ToQString(ui::kApplicationTitle));
  setAcceptDrops(true);
  resize(1000, 680);

  books_->setDocumentMode(true);
  books_->setTabsClosable(true);
  setCentralWidget(books_);
  // Runs for the user's tab changes. Those made by refresh() are dropped through syncing_, and
  // index -1, which Qt sends when the last tab goes, has no view to activate. The cast holds
  // because refresh() is the only place that adds tabs, and it adds WorkbookView widgets.
  QObject::connect(books_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    auto* view = static_cast<WorkbookView*>(books_->widget(index));
    try {
      app_.activateWorkbook(view->workbook());
    } catch (...) {
      // When activation fails the view and titles stay as they are; the next timer pass selects
      // the tab of the workbook that is really active.
      return;
    }
    view->refresh();
    updateTitles();
    updateCellStatus();
  });
  QObject::connect(books_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    auto* view = static_cast<WorkbookView*>(books_->widget(index));
    closeWorkbook(view->workbook());
  });
  statusBar()->addWidget(cellStatus_, 1);

  buildMenus();
  commandBars_ = std::make_unique<QtCommandBars>(*this, ui_);
  commandBars_->setAfterClick([this] { afterCommand(); });
  ui_.setHostWindow(this);

  refreshTimer_.setInterval(kRefreshIntervalMs);
  QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { afterCommand(); });
  refreshTimer_.start();
  refresh();
}

// The timer stops first so that no tick reaches a window being torn down. The pointer in ui_ is
// cleared only if it still names this window, so another window set since then keeps its place.
HostWindow::~HostWindow() {
  refreshTimer_.stop();
  if (ui_.hostWindow() == this) ui_.setHostWindow(nullptr);
}

void HostWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New"), QKeySequence::New, this, [this] { newWorkbook(); });
  file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] { openFromDialog(); });
  file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, [this] { closeCurrent(); });
  file->addSeparator();
  file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { saveCurrent(false); });
  QAction* saveAs = file->addAction(QStringLiteral("Save &As..."), this, [this] { saveCurrent(true); });
  // The spreadsheet's F12, and the platform's own where it has one.
  QList<QKeySequence> saveAsKeys{QKeySequence(Qt::Key_F12)};
  for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::SaveAs)) saveAsKeys << k;
  // A size of 1 means the platform added no binding of its own and only F12 is in the list;
  // Ctrl+Shift+S then joins it.
  if (saveAsKeys.size() == 1) saveAsKeys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  saveAs->setShortcuts(saveAsKeys);
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("Clear Co&ntents"), this, [this] {
    if (WorkbookView* v = currentView()) v->clearSelection();
  });

  viewMenu_ = menuBar()->addMenu(QStringLiteral("&View"));
  // Filled each time it opens, because toolbars can come and go after this menu is built.
  QObject::connect(viewMenu_, &QMenu::aboutToShow, this, [this] { fillViewMenu(); });
  windowMenu_ = menuBar()->addMenu(QStringLiteral("&Window"));
  QObject::connect(windowMenu_, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

  // F10 opens the menu bar's first menu, as it does in the spreadsheet.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  menuKey->setContext(Qt::WindowShortcut);
  QObject::connect(menuKey, &QShortcut::activated, this,
                   [this, file] { menuBar()->setActiveAction(file->menuAction()); });

  // Help stays the last menu: the add-in puts its own just before it.
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(QStringLiteral("&About VLRS_Excel"), this, [this] { about(); });
}

// clear() deletes only actions the menu owns, here the status bar entry. The toggle actions belong
// to their toolbars, survive the clearing and are simply added again.
void HostWindow::fillViewMenu() {
  viewMenu_->clear();
  for (QToolBar* bar : findChildren<QToolBar*>()) viewMenu_->addAction(bar->toggleViewAction());
  QAction* status = viewMenu_->addAction(QStringLiteral("&Status Bar"));
  status->setCheckable(true);
  status->setChecked(statusBar()->isVisible());
  QObject::connect(status, &QAction::toggled, statusBar(), &QStatusBar::setVisible);
}

// Rebuilt at each opening, so the tab index captured by an entry matches the tabs shown at that
// moment. Numbers start at 1 and serve as access keys: the first tab reads "&1 Book1".
void HostWindow::fillWindowMenu() {
  windowMenu_->clear();
  for (int i = 0; i < books_->count(); ++i) {
    auto* view = static_cast<WorkbookView*>(books_->widget(i));
    QAction* a =
        windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(ToQString(view->workbook().name())));
    a->setCheckable(true);
    a->setChecked(i == books_->currentIndex());
    QObject::connect(a, &QAction::triggered, this, [this, i] { books_->setCurrentIndex(i); });
  }
  if (books_->count() == 0) windowMenu_->addAction(QStringLiteral("(no workbook open)"))->setEnabled(false);
}

bool HostWindow::IsWorkbookFile(const QString& path) {
  const WorkbookFileFormat f = FormatOfPath(std::filesystem::path(ToStd(path)));
  return f != WorkbookFileFormat::Unknown;
}

// Gives null for a workbook that refresh() has not yet given a tab.
WorkbookView* HostWindow::viewOf(const MemoryWorkbook& book) const {
  const auto it = views_.find(&book);
  return it == views_.end() ? nullptr : it->second;
}

// Null when no tab is open, which is why callers test it first.
WorkbookView* HostWindow::currentView() const {
  return static_cast<WorkbookView*>(books_->currentWidget());
}

// Call it only inside a catch block: the text comes from CurrentHandlerError(), which takes no
// argument and so depends on the exception being handled there.
void HostWindow::showError(const QString& title) {
  ui_.messageBox(CurrentHandlerError().description, ui::Buttons::OK, ui::Icon::Critical, ToStd(title));
}

// The tabs are refreshed on failure too, so they show whatever state the application was left in.
bool HostWindow::openWorkbook(const QString& path) {
  try {
    app_.open(ToStd(path), false);
  } catch (...) {
    showError(QStringLiteral("Open"));
    refresh();
    return false;
  }
  refresh();
  return true;
}

void HostWindow::openFromDialog() {
  QFileDialog dialog(this, QStringLiteral("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(QString::fromLatin1(kOpenFilter));
  PrepareFileDialog(dialog);
  ui_.prepareDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  // Files are opened one by one; a failure shows its message and the remaining files are still
  // tried.
  for (const QString& f : dialog.selectedFiles()) openWorkbook(f);
}

void HostWindow::newWorkbook() {
  try {
    app_.newWorkbook(3);
  } catch (...) {
    showError(QStringLiteral("New"));
  }
  refresh();
}

void HostWindow::saveCurrent(bool askForName) {
  if (WorkbookView* v = currentView()) saveWorkbook(v->workbook(), askForName);
}

void HostWindow::closeCurrent() {
  if (WorkbookView* v = currentView()) closeWorkbook(v->workbook());
}

// With a prompt set, no dialog appears and its answer is taken as it is, so the dialog's default
// suffix does not apply to it.
std::optional<QString> HostWindow::askSaveName(const QString& suggested) {
  if (saveNamePrompt_) return saveNamePrompt_(suggested);
  QFileDialog dialog(this, QStringLiteral("Save As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The save plan asks before a file is replaced, with what would be lost.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilter(QString::fromLatin1(kSaveFilter));
  dialog.setDefaultSuffix(QStringLiteral("xlsx"));
  dialog.selectFile(suggested);
  PrepareFileDialog(dialog);
  ui_.prepareDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

// Settles the target path and leaves the writing to runSave(). Gives false both when the user
// cancels and when something fails, so a caller such as closeWorkbook() can stop in either case.
bool HostWindow::saveWorkbook(MemoryWorkbook& book, bool askForName) {
  std::filesystem::path target;
  try {
    target = book.path();
    // A plain Save goes straight to the workbook's own file only if it has one, is not read-only
    // and its format can be written. Failing any of these, a name is asked for as in Save As.
    const bool writable = !target.empty() && !book.readOnly() && CanWriteFormat(FormatOfPath(target));
    if (askForName || !writable) {
      std::filesystem::path suggested = target;
      if (suggested.empty()) {
        suggested = std::filesystem::path(ToStd(QDir::currentPath())) / book.name();
      }
      // The suggestion keeps its folder and base name but moves to a writable type: if .xls can't
      // be written, "sales.xls" is suggested as "sales.xlsx".
      if (!CanWriteFormat(FormatOfPath(suggested))) suggested.replace_extension(".xlsx");
      const auto name = askSaveName(ToQString(suggested.string()));
      if (!name) return false;
      target = std::filesystem::path(ToStd(*name));
      // A name given without an extension gets one here, since the format is read from the path:
      // "report" becomes "report.xlsx".
      if (!target.has_extension()) target.replace_extension(".xlsx");
    }
  } catch (...) {
    showError(QStringLiteral("Save"));
    return false;
  }
  return runSave(book, std::move(target));
}

// Each round plans the save for the current target. The plan may refuse, may ask, or may go ahead;
// only a different file name given as the answer starts another round. The workbook's path, name
// and flags change after the write, so an exception during it leaves them as they were.
bool HostWindow::runSave(MemoryWorkbook& book, std::filesystem::path target) {
  try {
    // A new name chosen in the question is planned again; the rounds are few.
    for (int round = 0; round < 8; ++round) {
      // Built anew each round, because the confirmation, the unkept features and the CSV check
      // depend on a target that may have changed.
      SaveRequest request;
      request.source = book.path();
      request.target = target;
      request.readOnly = book.readOnly();
      request.overwriteConfirmed = confirmations_.confirmed(target);
      // A workbook without a path came from no file, so there are no file features to list as
      // lost.
      if (disk_ != nullptr && !request.source.empty())
        request.unkept = disk_->unkeptFeaturesOf(book, target);
      request.sheetCount = book.sheetCount();
      // The walk over the cells is done only for a CSV target; the format test stands first so
      // that other saves skip its cost.
      request.hasFormatsOrFormulas =
          FormatOfPath(target) == WorkbookFileFormat::Csv && HasFormatsOrFormulas(book);
      const SavePlan plan = PlanSave(request, Exists);
      if (plan.decision == SaveDecision::Refuse) {
        ui_.messageBox(plan.message, ui::Buttons::OK, ui::Icon::Critical, plan.title);
        return false;
      }
      // The answer comes through an input box holding the suggested path. Cancel ends the save,
      // another name goes round again, and any other kind of answer falls through to the write
      // below.
      if (plan.decision == SaveDecision::AskFirst) {
        const SaveAnswer answer =
            InterpretSaveAnswer(plan, ui_.inputBox(plan.message, plan.title, plan.suggested.string()));
        if (answer.kind == SaveAnswerKind::Cancel) return false;
        if (answer.kind == SaveAnswerKind::SaveElsewhere) {
          target = answer.target;
          continue;
        }
      }
      if (disk_ != nullptr) {
        RunSavePlan(plan, book, *disk_);
      } else {
        app_.saveAs(book, plan.target.string());
      }
      // The workbook now lives in the file it was written to; that file was the user's choice.
      std::error_code ec;
      // Made absolute and free of dot parts, so "/data/in/../a.xlsx" is kept as "/data/a.xlsx" and
      // a later change of the current folder doesn't move it.
      const std::filesystem::path written = std::filesystem::absolute(plan.target, ec).lexically_normal();
      book.setPath(written.string());
      book.setName(written.filename().string());
      book.setReadOnly(false);
      book.setDirty(false);
      // The next plain save takes its target from book.path(), which is this same path, and so
      // finds it confirmed.
      confirmations_.confirm(written);
      updateTitles();
      return true;
    }
  } catch (...) {
    showError(QStringLiteral("Save"));
    return false;
  }
  // Reached when eight rounds each ended in yet another name; nothing has been written then.
  return false;
}

// Gives true when the workbook is closed or was already disconnected, and false when the user
// cancels, a save does not complete or closing throws.
bool HostWindow::closeWorkbook(MemoryWorkbook& book) {
  try {
    if (book.connected() && book.dirty()) {
      QMessageBox box(this);
      box.setWindowTitle(ToQString(ui::kApplicationTitle));
      box.setIcon(QMessageBox::Warning);
      box.setText(
          QStringLiteral("Do you want to save the changes you made to '%1'?").arg(ToQString(book.name())));
      box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Save);
      // Escape or the box's own close button counts as Cancel, so dismissing the question never
      // discards changes.
      box.setEscapeButton(QMessageBox::Cancel);
      ui_.prepareDialog(box);
      box.exec();
      const auto answer = box.standardButton(box.clickedButton());
      if (answer == QMessageBox::Save) {
        // A cancelled or failed save keeps the workbook open with its changes.
        if (!saveWorkbook(book, false)) return false;
      } else if (answer != QMessageBox::Discard) {
        return false;
      }
    }
    // Asked again because the message box ran its own event loop, and the workbook may have been
    // closed meanwhile.
    if (book.connected()) app_.close(book);
  } catch (...) {
    showError(QStringLiteral("Close"));
    return false;
  }
  refresh();
  return true;
}

// Takes the last workbook each time and reads the count again, since closing shifts the numbering.
// One refusal stops the run; workbooks closed before it stay closed.
bool HostWindow::closeAllWorkbooks() {
  while (true) {
    int count = 0;
    try {
      count = app_.workbookCount();
    } catch (...) {
      // If even the count can't be had, there is nothing to ask about, and the window is allowed
      // to close.
      return true;
    }
    if (count == 0) return true;
    if (!closeWorkbook(app_.workbook(count))) return false;
  }
}

// Brings the tabs in line with the application in three steps: drop views whose workbook is gone,
// add views for new ones, select the active one. The guard stops a nested call from changing
// views_ during the loops.
void HostWindow::refresh() {
  if (syncing_) return;
  syncing_ = true;
  std::vector<MemoryWorkbook*> open;
  MemoryWorkbook* active = nullptr;
  try {
    for (int i = 1; i <= app_.workbookCount(); ++i) open.push_back(&app_.workbook(i));
    active = app_.activeWorkbook();
  } catch (...) {
    // A partial list is thrown away, so after a failure no workbook counts as open and the tabs
    // are removed.
    open.clear();
  }
  for (auto it = views_.begin(); it != views_.end();) {
    // Only the pointer is compared; the workbook behind it may no longer exist and must not be
    // touched here.
    if (std::find(open.begin(), open.end(), it->first) != open.end()) {
      ++it;
      continue;
    }
    books_->removeTab(books_->indexOf(it->second));
    // removeTab() leaves the page widget alive, so it is deleted here, but later: the view may
    // still be inside one of its own event handlers.
    it->second->deleteLater();
    it = views_.erase(it);
  }
  for (MemoryWorkbook* book : open) {
    if (views_.count(book) != 0) continue;
    auto* view = new WorkbookView(*book, books_);
    view->setOnChange([this] {
      updateTitles();
      updateCellStatus();
    });
    views_[book] = view;
    books_->addTab(view, TabText(*book));
  }
  if (active != nullptr && views_.count(active) != 0) books_->setCurrentWidget(views_[active]);
  syncing_ = false;
  // The tab handler ignored the selection made under syncing_, so the view's refresh that it would
  // have done is done here.
  if (WorkbookView* v = currentView()) v->refresh();
  updateTitles();
  updateCellStatus();
}

// Texts are set only when they differ, since this runs on every timer tick and needless changes
// would make the tabs repaint. Disconnected workbooks are passed over until refresh() removes
// their tabs.
void HostWindow::updateTitles() {
  for (int i = 0; i < books_->count(); ++i) {
    auto* view = static_cast<WorkbookView*>(books_->widget(i));
    if (!view->workbook().connected()) continue;
    const QString text = TabText(view->workbook());
    if (books_->tabText(i) != text) books_->setTabText(i, text);
  }
  QString title = ToQString(ui::kApplicationTitle);
  if (WorkbookView* v = currentView(); v != nullptr && v->workbook().connected()) {
    title += QStringLiteral(" - ") + ToQString(v->workbook().name());
  }
  if (windowTitle() != title) setWindowTitle(title);
}

void HostWindow::updateCellStatus() {
  QString text;
  if (WorkbookView* v = currentView()) {
    const QModelIndex current = v->table()->currentIndex();
    if (current.isValid()) {
      // The model counts from 0 and the address from 1: row 4, column 2 becomes CellAddress{5, 3}.
      // The edit text follows it rather than the displayed, possibly shortened one.
      text = ToQString(CellAddressText(CellAddress{current.row() + 1, current.column() + 1})) +
             QStringLiteral("   ") + current.data(Qt::EditRole).toString();
    }
  }
  if (cellStatus_->text() != text) cellStatus_->setText(text);
}

// Runs after a command bar click and on each timer tick, so forms that could not go during a busy
// moment are collected on a later tick.
void HostWindow::afterCommand() {
  refresh();
  // Forms unloaded by the command can go now that none of their handlers runs.
  if (ui_.idle()) ctx_.collectUnloadedForms();
}

void HostWindow::about() {
  ui_.messageBox(
      "VLRS_Excel\n\nSends text messages in bulk to the mobile numbers kept in worksheet rows, through the "
      "SMS "
      "gateway of your account. The add-in's menu and toolbar carry its commands.",
      ui::Buttons::OK, ui::Icon::Information, "About VLRS_Excel");
}

// Workbooks come first because the user can still cancel there; forms are closed only once the
// window is sure to go.
void HostWindow::closeEvent(QCloseEvent* event) {
  if (!closeAllWorkbooks()) {
    event->ignore();
    return;
  }
  // The forms close as their close boxes would, so their unload handlers keep what they keep.
  ui_.closeForms();
  event->accept();
}

// One local workbook file among the dragged items is enough to accept; the others are sorted out
// in dropEvent().
void HostWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && IsWorkbookFile(url.toLocalFile())) {
      event->acceptProposedAction();
      return;
    }
  }
}

// Items that are not local workbook files are skipped. The drop is accepted once a fitting file
// was tried, even if opening it failed, as openWorkbook() has then shown the error.
void HostWindow::dropEvent(QDropEvent* event) {
  bool any = false;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile() && IsWorkbookFile(url.toLocalFile())) {
      openWorkbook(url.toLocalFile());
      any = true;
    }
  }
  if (any) event->acceptProposedAction();
}

}  // namespace vlrs::qt
