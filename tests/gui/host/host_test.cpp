// The host window: the add-in's menu and toolbar on its bars, workbooks opened, shown, edited, saved
// and closed as the spreadsheet application would, and the active workbook and sheet kept in step.
#include <QAction>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <sstream>

#include "app/sheet_model.h"
#include "app/workbook_view.h"
#include "gui/support/desktop_fixture.h"
#include "host/memory_host.h"

namespace vlrs::guitest {
namespace {

// Reads in binary mode, so comparisons are byte for byte and line endings count. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only builds the path; the sample itself is shared by the tests, so a test that edits or saves
// works on a copy.
std::filesystem::path DataFile(const char* name) {
  return std::filesystem::path(VLRS_TEST_DATA_DIR) / "files" / name;
}

class HostTest : public DesktopTest {
 protected:
  // The cast is unchecked: it holds only as long as the desktop session runs on a
  // MemoryApplication.
  MemoryApplication& app() const { return static_cast<MemoryApplication&>(ctx().app()); }

  // A workbook file copied where the test may change it.
  std::filesystem::path copyOf(const char* name) const {
    // The copy keeps its name, which the tab captions, prompts and backup names checked below
    // depend on. It goes into the fixture's temporary folder.
    const std::filesystem::path target = tempPath(name);
    std::filesystem::copy_file(DataFile(name), target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  // Takes the window's own way of opening, so a failure gives false and leaves its message in
  // boxes_.
  bool open(const std::filesystem::path& p) {
    return window().openWorkbook(QString::fromStdString(p.string()));
  }
  // Throws because ASSERT_* cannot be used in a function that returns a value; the test framework
  // reports the exception as a failure of the test.
  qt::WorkbookView& current() const {
    qt::WorkbookView* v = window().currentView();
    if (v == nullptr) throw std::runtime_error("no workbook shown");
    return *v;
  }
  // Lists the captions of the visible actions and, if asked, whether a separator stands before
  // each. The flag lasts until the next visible action, so A, separator, hidden, B gives {A, B}
  // and {false, true}. Separators in a row count once and a trailing one leaves no trace. Flags
  // are appended, so the caller passes an empty list.
  static QStringList Captions(const QList<QAction*>& actions, QList<bool>* separatorBefore = nullptr) {
    QStringList out;
    bool separator = false;
    for (QAction* a : actions) {
      if (!a->isVisible()) continue;
      if (a->isSeparator()) {
        separator = true;
        continue;
      }
      out << a->text();
      if (separatorBefore != nullptr) separatorBefore->append(separator);
      separator = false;
    }
    return out;
  }
};

TEST_F(HostTest, AddinMenuStandsBeforeHelpWithItsGroupsAndStates) {
  const QString domain = QString::fromStdString(ctx().state.ResellerDomain);
  EXPECT_EQ(Captions(window().menuBar()->actions()),
            (QStringList{"&File", "&Edit", "&View", "&Window", domain, "&Help"}));
  QMenu* menu = bars().menu(ctx().state.ResellerDomain);
  ASSERT_NE(menu, nullptr);
  QList<bool> groups;
  EXPECT_EQ(
      Captions(menu->actions(), &groups),
      (QStringList{"Login", "Send SMS", "Delivery Report", "Get Credits Balance", "Get Mode Submissions",
                   "Scheduler", "Fill Mobile Numbers", "Proxy Settings", "Interactive Demo", "Logout"}));
  // The flags line up with the captions above: true at 1, 4, 8 and 9 starts new groups at "Send
  // SMS", "Get Mode Submissions", "Interactive Demo" and "Logout".
  EXPECT_EQ(groups, (QList<bool>{false, true, false, false, true, false, false, false, true, true}));
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) {
      // Nobody has logged in yet, so "Logout" alone is disabled.
      EXPECT_EQ(a->isEnabled(), a->text() != "Logout") << a->text().toStdString();
    }
  }
}

TEST_F(HostTest, AddinToolbarHasSixFacedButtons) {
  QToolBar* bar = bars().toolBar(ctx().state.ResellerDomain);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(window().toolBarArea(bar), Qt::TopToolBarArea);
  EXPECT_EQ(Captions(bar->actions()),
            (QStringList{"Send SMS", "Delivery Report", "Get Credits Balance", "Proxy Settings",
                         "Fill Mobile Numbers", "Interactive Demo"}));
  for (QAction* a : bar->actions()) {
    // A separator has no icon or tool button, so the checks below would fail on it.
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    EXPECT_TRUE(a->isEnabled());
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  }
  // After connecting, the clipboard keeps the last face pasted.
  EXPECT_TRUE(ui().clipboardPicture().has_value());
}

TEST_F(HostTest, CommandsWithoutWorkbookAndTheDemo) {
  // The demo needs no workbook and must raise no box. It is triggered first because boxes_ gathers
  // everything shown during the test.
  bars().toolBarButton(ctx().state.ResellerDomain, "Interactive Demo")->trigger();
  EXPECT_TRUE(boxes_.empty());
  bars().menuItem(ctx().state.ResellerDomain, "Send SMS")->trigger();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Work book does not exit. Please check");
  EXPECT_EQ(boxes_[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes_[0].title, "DOZ_Izazureduru");
}

TEST_F(HostTest, OpensCsvXlsxAndXlsIntoTabsOverAGrid) {
  struct Case {
    const char* file;
    int rows;
  };
  // The row count follows the file format: 65536 for .xls, 1048576 for the others.
  const Case cases[] = {
      {"libreoffice-book.csv", 1048576}, {"libreoffice-book.xlsx", 1048576}, {"libreoffice-book.xls", 65536}};
  int opened = 0;
  for (const Case& c : cases) {
    const std::filesystem::path p = DataFile(c.file);
    // A missing sample is passed over so that the others are still tried; the count of three after
    // the loop then fails the test.
    if (!std::filesystem::exists(p)) continue;
    // Two files of one name cannot be open together: each is copied under its own name.
    const std::filesystem::path copy = tempPath((std::string("book-") + c.file).c_str());
    std::filesystem::copy_file(p, copy, std::filesystem::copy_options::overwrite_existing);
    // The failure message quotes the last box shown, which says why the file did not open.
    ASSERT_TRUE(open(copy)) << c.file << ": " << (boxes_.empty() ? "" : boxes_.back().text.toStdString());
    ++opened;
    qt::WorkbookView& view = current();
    EXPECT_EQ(app().activeWorkbook(), &view.workbook());
    QAbstractItemModel* model = view.table()->model();
    ASSERT_NE(model, nullptr);
    // The grid spans the rows in use and a screen more; the sheet's own rows stay reachable.
    auto* sheetModel = dynamic_cast<qt::SheetModel*>(model);
    ASSERT_NE(sheetModel, nullptr);
    EXPECT_EQ(sheetModel->sheetRows(), c.rows) << c.file;
    EXPECT_EQ(model->rowCount(),
              view.workbook().activeSheet()->usedRange()->last.row + qt::SheetModel::kRowsBeyondData)
        << c.file;
    EXPECT_EQ(model->columnCount(), 256);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "A");
    EXPECT_EQ(model->headerData(255, Qt::Horizontal).toString(), "IV");
    EXPECT_EQ(model->headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Client") << c.file;
    EXPECT_EQ(window().workbookTabs()->tabText(window().workbookTabs()->currentIndex()),
              QString::fromStdString(copy.filename().string()));
  }
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(window().workbookTabs()->count(), opened);
  // A failed open must tell the user, so the newest box is the one examined.
  EXPECT_FALSE(open(tempPath("missing.xlsx")));
  EXPECT_EQ(boxes_.back().icon, QMessageBox::Critical);
}

TEST_F(HostTest, EditingACellStoresItAsTyped) {
  ASSERT_TRUE(open(copyOf("libreoffice-book.csv")));
  qt::WorkbookView& view = current();
  QAbstractItemModel* model = view.table()->model();
  // Model indexes count from 0 and sheet addresses from 1, so index (9, 1) is cell {10, 2}. The
  // text "42" must arrive as a number.
  ASSERT_TRUE(model->setData(model->index(9, 1), "42", Qt::EditRole));
  MemorySheet* sheet = view.shownSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->value({10, 2}), CellValue::Number(42));
  // A leading equals sign makes the entry a formula, and the edit role gives the formula back so
  // that editing again starts from it.
  ASSERT_TRUE(model->setData(model->index(9, 2), "=A1", Qt::EditRole));
  EXPECT_EQ(sheet->formula({10, 3}), "=A1");
  EXPECT_EQ(model->index(9, 2).data(Qt::EditRole).toString(), "=A1");
  EXPECT_TRUE(view.workbook().dirty());
  // The mark for unsaved changes appears without a call to refresh(), since the edit came through
  // the grid.
  EXPECT_TRUE(window().workbookTabs()->tabText(0).endsWith(" *"));
}

TEST_F(HostTest, TabsKeepTheActiveWorkbookAndSheetInStep) {
  ASSERT_TRUE(open(copyOf("libreoffice-book.csv")));
  MemoryWorkbook& first = current().workbook();
  // The new workbook becomes the active one in the application; refresh() then brings the window
  // into line with it.
  MemoryWorkbook& book = app().newWorkbook(3);
  window().refresh();
  EXPECT_EQ(&current().workbook(), &book);

  // The opposite direction: a change of tab in the window reaches the application at once, with no
  // refresh(). Tab 0 is the file opened first.
  window().workbookTabs()->setCurrentIndex(0);
  EXPECT_EQ(app().activeWorkbook(), &first);
  window().workbookTabs()->setCurrentIndex(1);
  EXPECT_EQ(app().activeWorkbook(), &book);

  current().sheetTabs()->setCurrentIndex(1);
  ASSERT_NE(app().activeSheet(), nullptr);
  EXPECT_EQ(app().activeSheet()->name(), "Sheet2");
  EXPECT_EQ(current().shownSheet(), app().activeSheet());

  // A sheet the add-in adds and activates is shown.
  MemorySheet& added = book.addSheetAfter(*app().activeSheet());
  window().refresh();
  // Three sheets from newWorkbook(3) and the one just added.
  EXPECT_EQ(current().sheetTabs()->count(), 4);
  EXPECT_EQ(current().shownSheet(), &added);

  // A workbook closed by code goes from the tabs.
  app().close(book);
  window().refresh();
  EXPECT_EQ(window().workbookTabs()->count(), 1);
}

TEST_F(HostTest, ColumnSelectedByTheAddinIsSelectedOnScreen) {
  ASSERT_TRUE(open(copyOf("libreoffice-book.csv")));
  // Sheet columns count from 1, so column 3 is model column 2. Its neighbour is checked too, since
  // selecting the whole grid would otherwise pass.
  app().activeSheet()->selectColumn(3);
  window().refresh();
  QItemSelectionModel* selection = current().table()->selectionModel();
  EXPECT_TRUE(selection->isColumnSelected(2, QModelIndex()));
  EXPECT_FALSE(selection->isColumnSelected(1, QModelIndex()));
}

TEST_F(HostTest, AMillionRowSheetIsReadOnlyWhereItIsSeen) {
  MemoryWorkbook& book = app().newWorkbook(1);
  MemorySheet& sheet = book.sheet(1);
  // With data in the very last row there is no room for the extra rows the grid normally adds, so
  // the row count must stop at 1048576.
  sheet.setValueAsTyped({1048576, 1}, "last");
  window().refresh();
  QTableView* table = current().table();
  ASSERT_EQ(table->model()->rowCount(), 1048576);
  // Fixed heights keep the view from sizing rows by their contents, which matters with a million
  // of them.
  EXPECT_EQ(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  window().resize(800, 600);
  // The viewport has its real size only once the window is shown and events have run; scrolling
  // and rowAt() below depend on it.
  window().show();
  QCoreApplication::processEvents();
  table->scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(table->model()->index(1048575, 0).data().toString(), "last");
  // Looks up the row two pixels above the viewport's lower edge. rowAt() gives -1 where there is
  // no row, so a blank view fails as well.
  EXPECT_GT(table->rowAt(table->viewport()->height() - 2), 1048000);
}

TEST_F(HostTest, SavingOverTheSourceAsksFirstAndKeepsThePreviousVersion) {
  const std::filesystem::path file = copyOf("libreoffice-book.csv");
  // Read before the workbook is opened, to have the original bytes for both later comparisons.
  const std::string before = ReadFile(file);
  ASSERT_TRUE(open(file));
  MemoryWorkbook& book = current().workbook();
  book.sheet(1).setValueAsTyped({12, 1}, "added");

  // Cancelling the question writes nothing.
  EXPECT_FALSE(window().saveWorkbook(book, false));
  // The question is an input box, so it is recorded in inputPrompts_, not boxes_. With inputs_
  // empty the fixture cancels it.
  ASSERT_EQ(inputPrompts_.size(), 1u);
  EXPECT_TRUE(inputPrompts_[0].contains("already exists")) << inputPrompts_[0].toStdString();
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_TRUE(book.dirty());

  // Naming the file itself replaces it; the old one stays beside it.
  inputs_ = {QString::fromStdString(file.filename().string())};
  EXPECT_TRUE(window().saveWorkbook(book, false));
  EXPECT_FALSE(book.dirty());
  // The backup takes ".bak" before the extension, so it still ends in .csv, and it holds the bytes
  // from before the save.
  const std::filesystem::path backup = tempPath("libreoffice-book.bak.csv");
  ASSERT_TRUE(std::filesystem::exists(backup));
  EXPECT_EQ(ReadFile(backup), before);
  EXPECT_NE(ReadFile(file).find("added"), std::string::npos);

  // The user agreed once: the next save goes straight through.
  book.sheet(1).setValueAsTyped({13, 1}, "more");
  EXPECT_TRUE(window().saveWorkbook(book, false));
  // One prompt was cancelled and one answered; the third save added none. The only input was used
  // up, so another question would have been cancelled and the save would have failed.
  EXPECT_EQ(inputPrompts_.size(), 2u);
}

TEST_F(HostTest, ANewWorkbookIsSavedUnderTheNameTheUserGives) {
  MemoryWorkbook& book = app().newWorkbook(1);
  book.sheet(1).setValueAsTyped({1, 1}, "hello");
  window().refresh();
  const std::filesystem::path target = tempPath("Fresh.xlsx");
  // Stands in for the file dialog. The lambda holds target by reference, so target must outlive
  // it; it is replaced further down.
  window().setSaveNamePrompt(
      [&](const QString&) { return std::optional<QString>(QString::fromStdString(target.string())); });
  EXPECT_TRUE(window().saveWorkbook(book, false));
  EXPECT_TRUE(std::filesystem::exists(target));
  // Saving renames the workbook after its file, and the tab follows.
  EXPECT_EQ(book.name(), "Fresh.xlsx");
  EXPECT_FALSE(book.dirty());
  EXPECT_EQ(window().workbookTabs()->tabText(0), "Fresh.xlsx");
  // An .xls workbook is never written back as .xls: its name is asked for.
  window().setSaveNamePrompt([](const QString&) { return std::optional<QString>(); });
  ASSERT_TRUE(open(copyOf("libreoffice-book.xls")));
  // The empty answer counts as cancelling, so the save gives false.
  EXPECT_FALSE(window().saveWorkbook(current().workbook(), false));
}

TEST_F(HostTest, ClosingAWorkbookWithChangesAsks) {
  ASSERT_TRUE(open(copyOf("libreoffice-book.csv")));
  MemoryWorkbook& book = current().workbook();
  book.sheet(1).setValueAsTyped({20, 1}, "changed");

  // Replaces the fixture's default-button answer for the boxes that follow; Cancel must leave the
  // workbook open.
  answerBoxes(QMessageBox::Cancel);
  EXPECT_FALSE(window().closeWorkbook(book));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].title, "VLRS_Excel");
  EXPECT_TRUE(boxes_[0].text.contains("libreoffice-book.csv"));
  EXPECT_EQ(app().workbookCount(), 1);

  // The same question answered with Discard closes the workbook, and both the application and the
  // tabs end up empty.
  answerBoxes(QMessageBox::Discard);
  EXPECT_TRUE(window().closeWorkbook(book));
  EXPECT_EQ(app().workbookCount(), 0);
  EXPECT_EQ(window().workbookTabs()->count(), 0);
}

TEST_F(HostTest, DroppedWorkbookFilesOpen) {
  const std::filesystem::path file = copyOf("libreoffice-book.csv");
  // The events keep only a pointer to the data, so it must live until both have been sent.
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(QString::fromStdString(file.string())), QUrl::fromLocalFile("/tmp/notes.txt")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &enter);
  // One workbook among the files is enough for the drag to be accepted; on the drop the text file
  // is passed over, which leaves a count of one.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &drop);
  EXPECT_EQ(app().workbookCount(), 1);
}

}  // namespace
}  // namespace vlrs::guitest
