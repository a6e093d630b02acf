// The grid behaves as a spreadsheet's: keys to the edges of the data, column widths of each sheet
// its own, a scroll bar over the rows in use, General numbers as the column's width allows and
// text running on over empty neighbours.
#include <QAction>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "app/general_number_text.h"
#include "app/sheet_cell_delegate.h"
#include "app/sheet_model.h"
#include "app/workbook_view.h"
#include "gui/support/desktop_fixture.h"
#include "host/memory_host.h"

namespace vlrs::guitest {
namespace {

class GridTest : public DesktopTest {
 protected:
  MemoryApplication& app() const { return static_cast<MemoryApplication&>(ctx().app()); }

  // A new workbook whose first sheet holds `cells` ("A1" style -> typed text).
  MemorySheet& sheetWith(const std::vector<std::pair<CellAddress, const char*>>& cells) {
    MemoryWorkbook& book = app().newWorkbook(2);
    MemorySheet& sheet = book.sheet(1);
    for (const auto& [a, text] : cells) sheet.setValueAsTyped(a, text);
    window().refresh();
    window().resize(900, 600);
    window().show();
    QCoreApplication::processEvents();
    return sheet;
  }
  qt::WorkbookView& view() const { return *window().currentView(); }
  QTableView& table() const { return *view().table(); }
  std::pair<int, int> current() const {
    const QModelIndex i = table().currentIndex();
    return {i.row() + 1, i.column() + 1};
  }
  void press(int row, int column, Qt::Key key) {
    table().setCurrentIndex(table().model()->index(row - 1, column - 1));
    QTest::keyClick(&table(), key, Qt::ControlModifier);
  }
};

TEST_F(GridTest, CtrlArrowsGoToTheEdgeOfTheDataAndCtrlEndToTheLastUsedCell) {
  // A block B2:B5, a lone cell B9, a row C2:E2.
  sheetWith({{{2, 2}, "a"},
             {{3, 2}, "b"},
             {{4, 2}, "c"},
             {{5, 2}, "d"},
             {{9, 2}, "x"},
             {{2, 3}, "1"},
             {{2, 4}, "2"},
             {{2, 5}, "3"},
             {{7, 8}, "far"}});
  struct Case {
    int row, column;
    Qt::Key key;
    int toRow, toColumn;
  };
  const Case cases[] = {
      {2, 2, Qt::Key_Down, 5, 2},                                  // along the block to its last cell
      {5, 2, Qt::Key_Down, 9, 2},                                  // over the gap to the next filled cell
      {9, 2, Qt::Key_Down, 1048576, 2},                            // nothing below: the sheet's last row
      {5, 2, Qt::Key_Up, 2, 2},         {2, 2, Qt::Key_Up, 1, 2},  // the first row
      {1, 1, Qt::Key_Down, 1048576, 1},                            // an empty column
      {2, 2, Qt::Key_Right, 2, 5},      {2, 5, Qt::Key_Right, 2, 256},
      {2, 5, Qt::Key_Left, 2, 2},       {2, 2, Qt::Key_Left, 2, 1},
  };
  for (const Case& c : cases) {
    press(c.row, c.column, c.key);
    EXPECT_EQ(current(), std::pair(c.toRow, c.toColumn)) << c.row << "," << c.column << " key " << c.key;
  }
  press(1, 1, Qt::Key_End);
  EXPECT_EQ(current(), std::pair(9, 8));
  press(9, 8, Qt::Key_Home);
  EXPECT_EQ(current(), std::pair(1, 1));
}

TEST_F(GridTest, TheScrollBarSpansTheRowsInUseAndGrowsAsTheUserScrolls) {
  sheetWith({{{500, 1}, "last"}});
  auto* model = dynamic_cast<qt::SheetModel*>(table().model());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->rowCount(), 500 + qt::SheetModel::kRowsBeyondData);
  QScrollBar* bar = table().verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  EXPECT_GT(model->rowCount(), 500 + qt::SheetModel::kRowsBeyondData);
  EXPECT_EQ(model->sheetRows(), 1048576);
}

TEST_F(GridTest, EachSheetKeepsItsOwnColumnWidths) {
  MemorySheet& first = sheetWith({{{1, 1}, "Customers"}});
  MemoryWorkbook& book = view().workbook();
  QHeaderView* header = table().horizontalHeader();
  const int standard = header->sectionSize(0);
  book.activate(book.sheet(2));
  window().refresh();
  header->resizeSection(0, 250);  // as the user's auto-fit of the report's column A
  book.activate(first);
  window().refresh();
  EXPECT_EQ(view().shownSheet(), &first);
  EXPECT_EQ(header->sectionSize(0), standard);
  book.activate(book.sheet(2));
  window().refresh();
  EXPECT_EQ(header->sectionSize(0), 250);
}

TEST_F(GridTest, ColumnsTakeTheWidthsTheFileGivesAndKeepTheUsersWidths) {
  MemoryWorkbook& book = app().newWorkbook(1);
  MemorySheet& sheet = book.sheet(1);
  sheet.setColumnWidth(2, 20.0);            // a wide mobile-number column
  sheet.setColumnWidth(3, 9.140625, true);  // hidden
  sheet.setValueAsTyped({1, 2}, "447700900123");
  window().refresh();
  QHeaderView* header = table().horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 64);  // the standard width
  EXPECT_EQ(header->sectionSize(1), qt::WorkbookView::PixelsFromCharacters(20.0));
  EXPECT_EQ(header->sectionSize(2), 0);
  EXPECT_EQ(qt::WorkbookView::PixelsFromCharacters(9.140625), 64);  // as files store the standard width
  header->resizeSection(3, 120);
  ASSERT_TRUE(sheet.columnWidth(4).has_value());
  EXPECT_EQ(qt::WorkbookView::PixelsFromCharacters(*sheet.columnWidth(4)), 120);
}

// Fits when the text has at most `n` characters.
std::function<bool(const std::string&)> AtMost(std::size_t n) {
  return [n](const std::string& s) { return s.size() <= n; };
}

TEST(GeneralNumberText, ShowsAllDigitsWhenTheyFitElseFewerElseExponentElseHashes) {
  struct Case {
    double value;
    std::size_t width;
    const char* shown;
  };
  const Case cases[] = {
      {447700900123.0, 20, "447700900123"},
      {447700900123.0, 12, "447700900123"},
      {447700900123.0, 11, "4.47701E+11"},
      {447700900123.0, 10, "4.477E+11"},
      {447700900123.0, 6, "4E+11"},
      {447700900123.0, 4, "####"},
      {12.5, 8, "12.5"},
      {3.14159265358979, 20, "3.14159265358979"},
      {3.14159265358979, 6, "3.1416"},
      {-7.0, 5, "-7"},
      {0.000012345, 20, "0.000012345"},
      {0.000012345, 10, "1.2345E-05"},  // more digits than "0.0000123"
      {0.5, 10, "0.5"},
      {123.456789, 6, "123.46"},
      {1234567.0, 5, "1E+06"},
      {0.0, 3, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qt::GeneralNumberText(c.value, AtMost(c.width)), c.shown) << c.value << " in " << c.width;
  }
}

TEST_F(GridTest, GeneralNumbersShowAllTheirDigitsWhenTheColumnIsWideEnough) {
  sheetWith({{{1, 1}, "447700900123"}, {{1, 2}, "12.5"}});
  const QModelIndex mobile = table().model()->index(0, 0);
  const QFont font = table().font();
  const QFontMetrics m(font);
  const int full = m.horizontalAdvance(QStringLiteral("447700900123"));
  EXPECT_EQ(qt::SheetCellDelegate::ShownText(mobile, font, full), "447700900123");
  const QString narrow = qt::SheetCellDelegate::ShownText(mobile, font, full - 1);
  EXPECT_TRUE(narrow.contains(QLatin1String("E+11"))) << narrow.toStdString();
  EXPECT_EQ(qt::SheetCellDelegate::ShownText(mobile, font, m.horizontalAdvance(QStringLiteral("##"))), "##");
  // The cell's text as the add-in reads it stays the host's own.
  EXPECT_EQ(mobile.data().toString(), "4.47701E+11");
}

TEST_F(GridTest, TheHostsKeysOpenTheMenuAndSaveAs) {
  sheetWith({});
  QAction* saveAs = nullptr;
  for (QAction* a : window().findChildren<QAction*>()) {
    if (a->text() == QLatin1String("Save &As...")) saveAs = a;
  }
  ASSERT_NE(saveAs, nullptr);
  EXPECT_TRUE(saveAs->shortcuts().contains(QKeySequence(Qt::Key_F12)));
  window().activateWindow();
  QTest::keyClick(&window(), Qt::Key_F10);
  EXPECT_NE(window().menuBar()->activeAction(), nullptr);
}

}  // namespace
}  // namespace vlrs::guitest
