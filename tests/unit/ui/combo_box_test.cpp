/*
 * Checks that combo boxes, list boxes, list views and tab strips keep selection, text and entries
 * in step, and that selecting outside the entries raises a RuntimeError. The combo tests share a
 * fixture: months() builds a filled combo, then resets and attaches the counter, so what a test
 * reads from the counter comes from its own calls. A test then selects, types, removes or clears
 * and compares text, index and counts. The list box, list view and tab strip tests build a form
 * and control of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "event_counter.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs::ui {
namespace {

using testing::EventCounter;
using Style = ComboBox::Style;

class ComboBoxTest : public ::testing::Test {
 protected:
  // The month list of the schedule picker: an editable combo with a design-time text.
  ComboBox& months(Style style = Style::DropDownCombo) {
    // A second call replaces the combo, so a reference from an earlier call dangles afterwards.
    combo_ = std::make_unique<ComboBox>(form_, "combo_month", style);
    combo_->setText("combo_month");
    for (const char* m : {"January", "February", "March"}) combo_->addItem(m);
    // Attached last so that filling the combo is not counted. The assignment keeps the counter's
    // address, which the attached handlers hold.
    counter_ = EventCounter{};
    counter_.attach(*combo_);
    return *combo_;
  }
  // Declared before combo_, so the combo is destroyed first and can still leave its form.
  Form form_{"frmSendSMS"};
  std::unique_ptr<ComboBox> combo_;
  EventCounter counter_;
};

TEST_F(ComboBoxTest, DesignTimeTextStaysUntilAFirstSelection) {
  ComboBox& c = months();
  EXPECT_EQ(c.text(), "combo_month");
  EXPECT_EQ(c.listIndex(), -1);
  c.setListIndex(1);
  EXPECT_EQ(c.text(), "February");
  EXPECT_EQ(counter_.clicks, 1);
  EXPECT_EQ(counter_.changes, 0) << "choosing from the list is no typing";
  c.setListIndex(-1);
  EXPECT_EQ(c.text(), "February") << "an editable combo keeps its text";
  EXPECT_EQ(counter_.clicks, 1);
}

TEST_F(ComboBoxTest, ClearingADropDownListSelectionEmptiesItsText) {
  ComboBox& c = months(Style::DropDownList);
  c.setListIndex(2);
  c.setListIndex(-1);
  EXPECT_EQ(c.text(), "");
  EXPECT_EQ(c.listIndex(), -1);
}

TEST_F(ComboBoxTest, TypedTextFollowsAnExactEntry) {
  ComboBox& c = months();
  c.setText("March");
  EXPECT_EQ(c.listIndex(), 2);
  // Matching is case-sensitive: the index falls from 2 to -1, and both texts count as a Change,
  // which makes 2.
  c.setText("march");
  EXPECT_EQ(c.listIndex(), -1) << "only an exact match selects";
  EXPECT_EQ(counter_.changes, 2);
  EXPECT_EQ(counter_.clicks, 0);
}

TEST_F(ComboBoxTest, DropDownListTakesOnlyTextsOfItsEntries) {
  ComboBox& c = months(Style::DropDownList);
  c.setText("February");
  EXPECT_EQ(c.listIndex(), 1);
  EXPECT_EQ(c.text(), "February");
  // An unknown text is ignored, so the one Click comes from "February".
  c.setText("Smarch");
  EXPECT_EQ(c.listIndex(), 1);
  EXPECT_EQ(c.text(), "February");
  EXPECT_EQ(counter_.clicks, 1);
  EXPECT_EQ(counter_.changes, 0);
}

TEST_F(ComboBoxTest, ClearEmptiesEntriesSelectionAndText) {
  ComboBox& c = months();
  c.setListIndex(0);
  c.clear();
  EXPECT_EQ(c.listCount(), 0);
  EXPECT_EQ(c.listIndex(), -1);
  EXPECT_EQ(c.text(), "");
  // Refilled and selected again, the first entry runs Click once more.
  c.addItem("1");
  // Index 0 was selected before the clear too; Click runs again because clear() put the index back
  // to -1.
  c.setListIndex(0);
  EXPECT_EQ(counter_.clicks, 2);
}

TEST_F(ComboBoxTest, ItemDataTravelsWithItsEntry) {
  ComboBox& c = months();
  c.setItemData(2, 42);
  // March moves from index 2 to 1 and takes its 42 along. Two entries remain, so index 2 is now
  // out of range.
  c.removeItem(0);
  EXPECT_EQ(c.itemData(1), 42);
  EXPECT_EQ(c.itemData(0), 0);
  EXPECT_THROW(c.itemData(2), std::out_of_range);
}

struct RemoveCase {
  const char* what;
  Style style;
  int selected;
  int removed;
  int listIndex;
  const char* text;
};

TEST_F(ComboBoxTest, RemoveItemKeepsTheSelectionOnItsEntry) {
  const std::vector<RemoveCase> cases = {
      {"before the selection", Style::DropDownCombo, 2, 0, 1, "March"},
      {"after the selection", Style::DropDownCombo, 0, 2, 0, "January"},
      {"the selected entry of an editable combo", Style::DropDownCombo, 1, 1, -1, "February"},
      {"the selected entry of a list", Style::DropDownList, 1, 1, -1, ""},
      {"an entry with nothing selected", Style::DropDownCombo, -1, 1, -1, "combo_month"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ComboBox& combo = months(c.style);
    // With -1 the combo stays untouched and keeps its design-time text.
    if (c.selected >= 0) combo.setListIndex(c.selected);
    const int clicks = counter_.clicks;
    combo.removeItem(c.removed);
    EXPECT_EQ(combo.listCount(), 2);
    EXPECT_EQ(combo.listIndex(), c.listIndex);
    EXPECT_EQ(combo.text(), c.text);
    EXPECT_EQ(counter_.clicks, clicks) << "removing selects nothing";
  }
}

TEST_F(ComboBoxTest, IndexesOutsideTheListAreErrors) {
  ComboBox& c = months();
  // -1 is left out because it validly means no selection; 3 is the first index past the three
  // months.
  for (int bad : {-2, 3, 100}) {
    SCOPED_TRACE(bad);
    try {
      c.setListIndex(bad);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 380);
      EXPECT_EQ(e.description(), "Invalid property value");
    }
  }
  EXPECT_THROW(c.removeItem(3), RuntimeError);
  EXPECT_THROW(c.removeItem(-1), RuntimeError);
  EXPECT_EQ(c.listCount(), 3);
  EXPECT_EQ(counter_.clicks, 0);
}

TEST(ListBox, SelectionRunsClickAndClearResetsIt) {
  Form form("frmTest");
  ListBox list(form, "lstExcelCells");
  EventCounter counter;
  counter.attach(list);
  list.addItem("A");
  list.addItem("B");
  EXPECT_EQ(list.text(), "");
  list.setListIndex(1);
  EXPECT_EQ(list.text(), "B");
  EXPECT_EQ(counter.clicks, 1);
  list.setListIndex(-1);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_THROW(list.setListIndex(2), RuntimeError);
  list.setListIndex(0);
  list.clear();
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.listCount(), 0);
}

TEST(ListView, SelectionFollowsItsRow) {
  Form form("frmScheduler");
  ListView view(form, "lvwJobs");
  view.addColumn("Title", 1500);
  view.insertRow({"b"});
  view.insertRow({"c"});
  view.select(1);  // "c"
  // Inserting ahead of the selected "c" shifts its index from 1 to 2.
  view.insertRow({"a"}, 0);
  EXPECT_EQ(view.selectedIndex(), 2);
  view.insertRow({"d"}, 99);  // beyond the end appends
  EXPECT_EQ(view.rows().back().at(0), "d");
  // The row held one cell; writing cell 2 fills the gap at cell 1 with an empty text.
  view.setCell(0, 2, "x");
  EXPECT_EQ(view.rows()[0], (std::vector<std::string>{"a", "", "x"}));
  view.removeRow(0);
  EXPECT_EQ(view.selectedIndex(), 1);
  // This removes the selected "c" itself, so no selection is left.
  view.removeRow(1);
  EXPECT_EQ(view.selectedIndex(), -1);
  EXPECT_THROW(view.select(5), RuntimeError);
  EXPECT_THROW(view.setCell(9, 0, "x"), RuntimeError);
  view.clearRows();
  EXPECT_EQ(view.rowCount(), 0);
}

TEST(TabStrip, SelectingOutsideTheTabsIsAnError) {
  Form form("frmSendSMS");
  TabStrip tabs(form, "TabStrip1");
  tabs.addTab("Row Wise");
  EXPECT_THROW(tabs.select(1), RuntimeError);
  // The first tab added is selected without a call, and the failed select leaves it so.
  EXPECT_EQ(tabs.selectedIndex(), 0);
}

}  // namespace
}  // namespace vlrs::ui
