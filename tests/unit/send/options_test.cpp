/*
 * Drives the form's switches, lists and buttons and checks how one control changes others. Setting
 * a value or index on a control runs the form's handler at once, so the tests act and then read
 * heights, captions, enabled flags or message boxes directly. Three parameterised fixtures run
 * tables of cases: toggle orders for the form's height, row limits for the preview, and caret
 * positions for placeholders. The remaining tests cover grouping, scheduling, the column selection
 * on the sheet, the filter prompt and the behaviour when the workbook or the application is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "send_form_fixture.h"

namespace vlrs::testing {
namespace {

using OptionsTest = SendFormTest;

constexpr int kCompact = frmSendSMS::kCompactHeight;
constexpr int kExpanded = frmSendSMS::kExpandedHeight;

// One change of a switch together with the height the form must have right after it, so a wrong
// height in the middle of a sequence is caught too.
struct ToggleStep {
  char box;  // 'A' = "Advance Options", 'S' = "Set Scheduler"
  int value;
  int height;
};

struct ToggleCase {
  // Becomes the last part of the test name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* label;
  std::vector<ToggleStep> steps;
};

// Joins the form fixture with GoogleTest's parameter interface, which gives the test body both
// form() and GetParam().
class ExpandedHeightTest : public SendFormTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ExpandedHeightTest, StaysExpandedUntilBothAreOff) {
  frmSendSMS& f = form();
  int step = 0;
  for (const ToggleStep& s : GetParam().steps) {
    (s.box == 'A' ? f.chkAdvance : f.chkSetScheduler).setValue(s.value);
    // The step number in the message counts from 0: "after step 2" means the third entry of the
    // case.
    EXPECT_EQ(f.height(), s.height) << "after step " << step;
    ++step;
  }
}

// Each switch is tried alone, then both together in the four possible orders: two ways to turn
// them on times two ways to turn them off. In a_s_a_s the third step turns "Advance Options" off
// while the scheduler is still on, so the height stays expanded; only the fourth step makes the
// form compact. A handler that looked at its own switch alone would shrink the form one step too
// early.
INSTANTIATE_TEST_SUITE_P(
    Orders, ExpandedHeightTest,
    ::testing::Values(
        ToggleCase{"advance_only", {{'A', 1, kExpanded}, {'A', 0, kCompact}}},
        ToggleCase{"scheduler_only", {{'S', 1, kExpanded}, {'S', 0, kCompact}}},
        ToggleCase{"a_s_a_s",
                   {{'A', 1, kExpanded}, {'S', 1, kExpanded}, {'A', 0, kExpanded}, {'S', 0, kCompact}}},
        ToggleCase{"a_s_s_a",
                   {{'A', 1, kExpanded}, {'S', 1, kExpanded}, {'S', 0, kExpanded}, {'A', 0, kCompact}}},
        ToggleCase{"s_a_a_s",
                   {{'S', 1, kExpanded}, {'A', 1, kExpanded}, {'A', 0, kExpanded}, {'S', 0, kCompact}}},
        ToggleCase{"s_a_s_a",
                   {{'S', 1, kExpanded}, {'A', 1, kExpanded}, {'S', 0, kExpanded}, {'A', 0, kCompact}}}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.label); });

TEST_F(OptionsTest, AdvanceOptionsSwitchesToGrouping) {
  frmSendSMS& f = form();
  // Row list and filter are filled beforehand so that the switch has something to undo: grouping
  // works with a start and an end row and without a filter.
  f.optRows.setValue(true);
  f.txtRows.setText("2-5");
  f.FilterFormula = "#B# > 3";
  f.chkAdvance.setValue(1);

  EXPECT_FALSE(f.txtRows.enabled());
  EXPECT_EQ(f.txtRows.text(), "");
  EXPECT_FALSE(f.optRows.enabled());
  EXPECT_TRUE(f.optRowRange.value());
  EXPECT_TRUE(f.txtStartRow.enabled());
  EXPECT_TRUE(f.frame_Grouping_Details.visible());
  EXPECT_TRUE(f.TabStrip_Grouping.visible());
  // The formula is emptied, not just locked behind the disabled button, so a filter entered
  // earlier cannot take part in a grouped send.
  EXPECT_EQ(f.FilterFormula, "");
  EXPECT_FALSE(f.cmdFilter.enabled());
  EXPECT_FALSE(f.Check_RemoveDuplicates.enabled());
  EXPECT_EQ(f.Label1.caption(),
            "More Than One Record Can Be Grouped In To Single SMS. Ex :- If client X has 3 transactions on "
            "its name "
            "then X will receive only one SMS with all three transactions clubbed in it.");

  f.chkAdvance.setValue(0);
  EXPECT_EQ(
      f.Label1.caption(),
      "Select Column Name to replace the text with value in that column. for  Ex:- Dear #B# where B is the "
      "column which contains names of all recepients.");
  EXPECT_TRUE(f.txtRows.enabled());
  EXPECT_TRUE(f.optRows.enabled());
  EXPECT_FALSE(f.frame_Grouping_Details.visible());
  EXPECT_FALSE(f.TabStrip_Grouping.visible());
  EXPECT_TRUE(f.cmdFilter.enabled());
  EXPECT_TRUE(f.Check_RemoveDuplicates.enabled());
}

// The command line refuses options by the same list the switches disable, so every name on it must be
// a control of the form.
TEST_F(OptionsTest, EveryControlASwitchDisablesIsOnTheForm) {
  frmSendSMS& f = form();
  for (const SendSwitch s : {SendSwitch::AdvanceOptions, SendSwitch::SetScheduler}) {
    for (const std::string_view name : ControlsDisabledBy(s)) {
      const ui::Control* control = f.find(name);
      ASSERT_NE(control, nullptr) << name;
      // Finding the control is not enough: its own name must equal the listed one exactly, letter
      // case included.
      EXPECT_EQ(control->name(), name) << "the same spelling";
      // The two flags stand for "Advance Options" and "Set Scheduler", in that order. With only
      // the switch under test on, the name must be kept disabled; with both off it must be
      // released.
      EXPECT_TRUE(KeptDisabled(name, s == SendSwitch::AdvanceOptions, s == SendSwitch::SetScheduler));
      EXPECT_FALSE(KeptDisabled(name, false, false));
    }
  }
}

TEST_F(OptionsTest, SetSchedulerTurnsSendIntoSubmit) {
  frmSendSMS& f = form();
  EXPECT_EQ(f.Label5.backColor(), 0xFFFFFFu);
  f.chkSetScheduler.setValue(1);
  EXPECT_TRUE(f.frame_Scheduler_Details.visible());
  EXPECT_TRUE(f.TabStrip_Scheduler.visible());
  EXPECT_FALSE(f.frame_DynamicScheduler.visible());
  EXPECT_EQ(f.cmdSend.caption(), "Submit");
  EXPECT_EQ(f.cmdSend.toolTip(), "Submit Scheduler!!! (SMS's will be send at mentioned Date & Time.)");
  EXPECT_EQ(f.Label5.caption(), "Make Sure That Your System's Clock (Date and Time) Is Set Correctly.");
  EXPECT_EQ(f.Label5.backColor(), 0xFFFF00u);
  EXPECT_EQ(f.Label5.toolTip(), "Scheduled SMS's will be send according to your systems Date and Time.");
  EXPECT_FALSE(f.chkFlash.enabled());

  // Switching off writes fixed texts and colours and does not bring back the loaded ones: the tool
  // tip of the send button was "Send SMS's" at load and is "Send SMS!!!" from here on.
  f.chkSetScheduler.setValue(0);
  EXPECT_EQ(f.Label5.caption(),
            "Enter either start, end rows OR enter the range of Rows. For Ex: 2-19, 27-35");
  EXPECT_EQ(f.Label5.backColor(), ui::kSystemTitleBarText);
  EXPECT_EQ(f.Label5.font().size, 9);
  EXPECT_EQ(f.Label5.toolTip(), "");
  EXPECT_FALSE(f.frame_Scheduler_Details.visible());
  EXPECT_FALSE(f.TabStrip_Scheduler.visible());
  EXPECT_EQ(f.cmdSend.caption(), "Send");
  EXPECT_EQ(f.cmdSend.toolTip(), "Send SMS!!!");
  EXPECT_TRUE(f.chkFlash.enabled());
}

TEST_F(OptionsTest, SchedulerTabsSwapThePanels) {
  frmSendSMS& f = form();
  f.chkSetScheduler.setValue(1);
  // Tab 1 is the dynamic schedule and tab 0 the fixed one. IsDynamicSchedule follows the tab, and
  // the send checks depend on it.
  f.TabStrip_Scheduler.select(1);
  EXPECT_TRUE(f.IsDynamicSchedule);
  EXPECT_TRUE(f.frame_DynamicScheduler.visible());
  EXPECT_FALSE(f.frame_Scheduler_Details.visible());
  // Both panels share one top edge, so the swap happens in place and two visible panels would
  // cover each other.
  EXPECT_EQ(f.frame_DynamicScheduler.geometry().top, f.frame_Scheduler_Details.geometry().top);

  // Switching the scheduler off and on again shows the panel of the tab in view, never both.
  f.chkSetScheduler.setValue(0);
  EXPECT_FALSE(f.frame_DynamicScheduler.visible());
  f.chkSetScheduler.setValue(1);
  EXPECT_TRUE(f.frame_DynamicScheduler.visible());
  EXPECT_FALSE(f.frame_Scheduler_Details.visible());

  f.TabStrip_Scheduler.select(0);
  EXPECT_FALSE(f.IsDynamicSchedule);
  EXPECT_FALSE(f.frame_DynamicScheduler.visible());
  EXPECT_TRUE(f.frame_Scheduler_Details.visible());
}

struct PreviewCase {
  const char* label;
  const char* start;
  const char* end;
  bool refused;
};

class PreviewRowLimitTest : public SendFormTest, public ::testing::WithParamInterface<PreviewCase> {};

// The limit applies to end minus start. "1" to "30001" gives 30000 and passes, "1" to "30002"
// gives 30001 and is refused. Blanks around the numbers do not matter: " 10 " to " 30011 " is
// 30001 as well. Where either box holds no number there is nothing to compare, so the preview is
// allowed, as with "abc" to "90000".
TEST_P(PreviewRowLimitTest, RefusesMoreThan30000Rows) {
  const PreviewCase& c = GetParam();
  frmSendSMS& f = form();
  f.txtStartRow.setText(c.start);
  f.txtEndRow.setText(c.end);
  f.ChkPreview.setValue(1);
  // A refused preview takes its own tick away again, so the box never claims a preview that was
  // denied.
  EXPECT_EQ(f.ChkPreview.checked(), !c.refused);
  if (c.refused) {
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, "Preview Is Not Allowed For More Then 30,000 Rows");
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  } else {
    EXPECT_TRUE(ui->boxes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PreviewRowLimitTest,
                         ::testing::Values(PreviewCase{"over", "1", "30002", true},
                                           PreviewCase{"exactly_30000", "1", "30001", false},
                                           PreviewCase{"blanks_around", " 10 ", " 30011 ", true},
                                           PreviewCase{"start_not_numeric", "abc", "90000", false},
                                           PreviewCase{"end_empty", "1", "", false},
                                           PreviewCase{"small", "2", "19", false}),
                         [](const ::testing::TestParamInfo<PreviewCase>& info) {
                           return std::string(info.param.label);
                         });

// The two row options exclude each other, and each one enables just the boxes it reads: start and
// end row for the one, the list of ranges for the other.
TEST_F(OptionsTest, RowOptionsEnableTheirOwnBoxes) {
  frmSendSMS& f = form();
  f.optRows.setValue(true);
  EXPECT_FALSE(f.optRowRange.value());
  EXPECT_FALSE(f.txtStartRow.enabled());
  EXPECT_FALSE(f.txtEndRow.enabled());
  EXPECT_TRUE(f.txtRows.enabled());
  f.optRowRange.setValue(true);
  EXPECT_TRUE(f.txtStartRow.enabled());
  EXPECT_TRUE(f.txtEndRow.enabled());
  EXPECT_FALSE(f.txtRows.enabled());
}

TEST_F(OptionsTest, ChoosingAColumnSelectsItOnTheActiveSheet) {
  frmSendSMS& f = form();
  MemorySheet& sheet = book->sheet(1);
  // List indices start at 0 and sheet columns at 1, so index 2, "C", selects column 3, and index
  // 255 selects column 256.
  f.cmbMobileNumbersCell.setListIndex(2);
  EXPECT_EQ(sheet.selectedColumn(), 3);
  f.cmbColumnWise.setListIndex(255);
  EXPECT_EQ(sheet.selectedColumn(), 256);
  f.cmbSchedulerTitle.setListIndex(4);
  EXPECT_EQ(sheet.selectedColumn(), 5);
  f.cmbSchedulerDateTime.setListIndex(27);
  EXPECT_EQ(sheet.selectedColumn(), 28);
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(OptionsTest, ColumnSelectionSwallowsHostErrors) {
  frmSendSMS& f = form();
  app->quit();  // every later call on the application fails
  EXPECT_NO_THROW(f.cmbMobileNumbersCell.setListIndex(3));
  // The choice in the list stands even though the sheet could not follow it.
  EXPECT_EQ(f.cmbMobileNumbersCell.text(), "D");
  EXPECT_TRUE(ui->boxes().empty());

  // This form is loaded but never given an application through ExcelObj, so there is no sheet on
  // which to select a column.
  frmSendSMS unattached(ctx, engineHandle);
  unattached.load();
  EXPECT_NO_THROW(unattached.cmbColumnWise.setListIndex(1));
}

// One insertion: the text with its selection before the click, the chosen column, and the text
// with its caret after it. A selLength of 0 means a bare caret.
struct InsertCase {
  const char* label;
  std::string text;
  int selStart;
  int selLength;
  int column;  // index in lstExcelCells
  std::string expected;
  // Equals selStart plus the length of the placeholder: replacing from position 2 with "#C#"
  // leaves the caret at 2 + 3 = 5, and "#AB#" at the start leaves it at 4.
  int caret;
};

class PlaceholderTest : public SendFormTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(PlaceholderTest, ReplacesTheSelectionOrInsertsAtTheCaret) {
  const InsertCase& c = GetParam();
  frmSendSMS& f = form();
  f.txtMsg.setText(c.text);
  f.txtMsg.setSelStart(c.selStart);
  f.txtMsg.setSelLength(c.selLength);
  f.lstExcelCells.setListIndex(c.column);
  f.cmdAddCellToSMS.click();
  EXPECT_EQ(f.txtMsg.text(), c.expected);
  EXPECT_EQ(f.txtMsg.selStart(), c.caret);
  EXPECT_EQ(f.txtMsg.selLength(), 0);
  // Focus returns to the message with nothing selected, so that typing goes on behind the
  // placeholder and does not overwrite it.
  EXPECT_TRUE(f.txtMsg.hasFocus());
  EXPECT_EQ(book->sheet(1).selectedColumn(), c.column + 1);
  EXPECT_TRUE(ui->boxes().empty());
}

// In the non_ascii case the text reads h, e-acute, l, l, o, blank, euro sign. Start 2 with length
// 2 covers the two l's, and the caret ends at 2 + 3 = 5. Counted in bytes, position 2 would fall
// inside the two-byte e-acute and break the text.
INSTANTIATE_TEST_SUITE_P(Texts, PlaceholderTest,
                         ::testing::Values(InsertCase{"selection_replaced", "abcdef", 2, 2, 2, "ab#C#ef", 5},
                                           InsertCase{"at_caret", "Dear ", 5, 0, 1, "Dear #B#", 8},
                                           InsertCase{"at_start", "xyz", 0, 0, 0, "#A#xyz", 3},
                                           InsertCase{"empty_text", "", 0, 0, 27, "#AB#", 4},
                                           InsertCase{"whole_text_selected", "old", 0, 3, 3, "#D#", 3},
                                           // Positions count characters, not bytes.
                                           InsertCase{"non_ascii", "h\xC3\xA9llo \xE2\x82\xAC", 2, 2, 0,
                                                      "h\xC3\xA9#A#o \xE2\x82\xAC", 5}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(OptionsTest, DoubleClickOnTheColumnListInsertsToo) {
  frmSendSMS& f = form();
  f.txtMsg.setText("Hi ");
  f.txtMsg.setSelStart(3);
  f.lstExcelCells.setListIndex(1);
  // A double click has to give the same result as choosing the column and pressing the button.
  f.lstExcelCells.dblClick();
  EXPECT_EQ(f.txtMsg.text(), "Hi #B#");
}

TEST_F(OptionsTest, PlaceholderWithoutWorkbookLeavesTheText) {
  frmSendSMS& f = form();
  f.txtMsg.setText("abcdef");
  f.txtMsg.setSelStart(2);
  // Here the application still answers but has no workbook open, which is reported to the user.
  // After quit(), as in the next test, the calls themselves fail and the click ends without a box.
  app->closeAll();
  f.cmdAddCellToSMS_Click();
  EXPECT_EQ(f.txtMsg.text(), "abcdef");
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Work book does not exit. Please check");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
}

TEST_F(OptionsTest, PlaceholderWithAHostFailureEndsSilently) {
  frmSendSMS& f = form();
  f.txtMsg.setText("abc");
  app->quit();
  EXPECT_NO_THROW(f.cmdAddCellToSMS_Click());
  EXPECT_EQ(f.txtMsg.text(), "abc");
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(OptionsTest, HelpLinkOpensTheHelpPageInTheDefaultBrowser) {
  frmSendSMS& f = form();
  f.Label14.click();
  EXPECT_EQ(ui->openedAddresses(), std::vector<std::string>{ctx.constants().helpUrl});
}

TEST_F(OptionsTest, FilterButtonAsksForTheFormula) {
  frmSendSMS& f = form();
  ui->queueInput("#B# like 'Bas%'");
  f.cmdFilter_Click();
  EXPECT_EQ(f.FilterFormula, "#B# like 'Bas%'");
  ASSERT_EQ(ui->inputPrompts().size(), 1u);
  EXPECT_EQ(
      ui->inputPrompts()[0],
      "Enter Filter Formula.\n \nEx: #B# like 'Bas%' \n(All the specified rows of column B which starts with "
      "Bas will receive SMS.)\n\nNote: Date Format is 'MM/DD/YYYY' Ex:-#B#>'12/28/2009'");
  // An empty optional stands for a cancelled prompt. Cancelling drops the formula entered before;
  // it does not keep it.
  ui->queueInput(std::nullopt);
  f.cmdFilter_Click();
  EXPECT_EQ(f.FilterFormula, "");
}

TEST_F(OptionsTest, CancelClosesTheForm) {
  frmSendSMS& f = form();
  f.cmdCancel.click();
  EXPECT_FALSE(f.isLoaded());
}

}  // namespace
}  // namespace vlrs::testing
