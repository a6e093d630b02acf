/*
 * Checks the designed send form by geometry and by text, without drawing it. Positions are stored
 * relative to each control's container, so the helpers first turn them into form coordinates and
 * then look for controls that leave their container, overlap or sit in the wrong height area.
 * Further tests fix which container holds a control, the style of the boxes, and captions with
 * tool tips. The tests only read the form, so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "send_form_fixture.h"

namespace vlrs::testing {
namespace {

// The window's title bar and borders take about this much of the form's height and width.
constexpr int kTitleAndBorders = 450;
// Taken off the form's width to get the space in which controls can really be seen.
constexpr int kSideBorders = 120;

// Right and bottom are left plus width and top plus height, so they name the first position
// outside the control.
struct Rect {
  int left, top, right, bottom;
};

// Adds the offset of every container up to the form. A box at left 100 with width 50, in a frame
// at left 200, gets left 300 and right 350. Both edges are moved by the same amount, so the size
// stays as it was.
Rect Absolute(const ui::Control& c) {
  Rect r{c.geometry().left, c.geometry().top, c.geometry().left + c.geometry().width,
         c.geometry().top + c.geometry().height};
  for (const ui::Control* p = c.container(); p != nullptr; p = p->container()) {
    r.left += p->geometry().left;
    r.right += p->geometry().left;
    r.top += p->geometry().top;
    r.bottom += p->geometry().top;
  }
  return r;
}

// The comparisons are strict, so controls that merely touch do not count as overlapping: 0 to 100
// and 100 to 200 share an edge and give false.
bool Intersect(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Looks through all levels of nesting, not just the direct container. The search starts at the
// container, so a control is not within itself.
bool IsWithin(const ui::Control& c, const ui::Control* ancestor) {
  for (const ui::Control* p = c.container(); p != nullptr; p = p->container()) {
    if (p == ancestor) return true;
  }
  return false;
}

// The top-level control that holds c (c itself when it has no container).
const ui::Control& Outermost(const ui::Control& c) {
  // Returns the control itself and not a copy, since callers compare addresses to tell which panel
  // they have.
  const ui::Control* top = &c;
  while (top->container() != nullptr) top = top->container();
  return *top;
}

using LayoutTest = SendFormTest;

TEST_F(LayoutTest, EveryControlHasRoomInsideItsContainer) {
  frmSendSMS& f = form();
  for (const ui::Control* c : f.controls()) {
    SCOPED_TRACE(c->name());
    EXPECT_GT(c->geometry().width, 0);
    EXPECT_GT(c->geometry().height, 0);
    // Controls placed directly on the form have no container, and their left, top and bottom edges
    // are not checked here. The right edge is checked for every control below, in form
    // coordinates.
    if (const ui::Control* parent = c->container()) {
      EXPECT_GE(c->geometry().left, 0);
      EXPECT_GE(c->geometry().top, 0);
      EXPECT_LE(c->geometry().left + c->geometry().width, parent->geometry().width);
      EXPECT_LE(c->geometry().top + c->geometry().height, parent->geometry().height);
    }
    EXPECT_LE(Absolute(*c).right, f.width() - kSideBorders);
  }
}

TEST_F(LayoutTest, CompactHeightShowsTheMainAreaAndTheExpandedOneTheRest) {
  frmSendSMS& f = form();
  // Only top-level controls are listed. Whatever lies inside them is recognised through Outermost,
  // so a new box in one of these frames needs no entry, but a new top-level panel of the expanded
  // area does.
  const std::set<const ui::Control*> expandedOnly{&f.TabStrip_Grouping, &f.frame_Grouping_Details,
                                                  &f.TabStrip_Scheduler, &f.frame_Scheduler_Details,
                                                  &f.frame_DynamicScheduler};
  for (const ui::Control* c : f.controls()) {
    SCOPED_TRACE(c->name());
    const Rect r = Absolute(*c);
    if (expandedOnly.count(&Outermost(*c)) != 0) {
      // The top edge counts as well as the bottom: a panel that began above this limit would show
      // partly while the form is compact.
      EXPECT_GE(r.top, frmSendSMS::kCompactHeight - kTitleAndBorders);
      EXPECT_LE(r.bottom, frmSendSMS::kExpandedHeight - kTitleAndBorders);
    } else {
      EXPECT_LE(r.bottom, frmSendSMS::kCompactHeight - kTitleAndBorders);
    }
  }
}

TEST_F(LayoutTest, NothingOverlaps) {
  frmSendSMS& f = form();
  // Panels that lie on a tab strip's page, and the two scheduler panels that take turns in one place.
  const auto allowed = [&](const ui::Control& a, const ui::Control& b) {
    // Comparing the outermost controls extends each exception to everything inside a panel, so a
    // text box in frame_Grouping_Details may lie over its tab strip. Two controls of the same
    // panel have the same outermost control, match no pair and are still checked against each
    // other.
    const ui::Control& oa = Outermost(a);
    const ui::Control& ob = Outermost(b);
    // Accepts the two controls in either order, because the loops below meet each pair just once,
    // in the order of the control list.
    const auto pair = [&](const ui::Control& x, const ui::Control& y) {
      return (&oa == &x && &ob == &y) || (&oa == &y && &ob == &x);
    };
    return pair(f.TabStrip_Grouping, f.frame_Grouping_Details) ||
           pair(f.TabStrip_Scheduler, f.frame_Scheduler_Details) ||
           pair(f.TabStrip_Scheduler, f.frame_DynamicScheduler) ||
           pair(f.frame_Scheduler_Details, f.frame_DynamicScheduler);
  };
  const auto& controls = f.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const ui::Control& a = *controls[i];
      const ui::Control& b = *controls[j];
      // A control naturally covers part of the container it lies in, so such pairs are skipped at
      // any depth.
      if (IsWithin(a, &b) || IsWithin(b, &a) || allowed(a, b)) continue;
      EXPECT_FALSE(Intersect(Absolute(a), Absolute(b))) << a.name() << " overlaps " << b.name();
    }
  }
}

TEST_F(LayoutTest, LabelsSitLeftOfTheirBoxesOnTheSameLine) {
  frmSendSMS& f = form();
  // The last two entries are option buttons that serve as the label of the box beside them, so
  // they follow the same rule.
  const std::vector<std::pair<const ui::Control*, const ui::Control*>> pairs{
      {&f.Label2, &f.txtEndRow},
      {&f.Label6, &f.cmbMobileNumbersCell},
      {&f.Label10, &f.Combo_SenderID},
      {&f.Label8, &f.txt_header},
      {&f.Label9, &f.txt_footer},
      {&f.lblColumnWise, &f.cmbColumnWise},
      {&f.Label3, &f.txt_SchedulerName},
      {&f.Label4, &f.combo_dd},
      {&f.Label7, &f.combo_Times},
      {&f.Label11, &f.cmbSchedulerTitle},
      {&f.Label12, &f.cmbSchedulerDateTime},
      {&f.Label13, &f.cmbDateTimeFormat},
      {&f.optRowRange, &f.txtStartRow},
      {&f.optRows, &f.txtRows}};
  for (const auto& [label, box] : pairs) {
    SCOPED_TRACE(label->name());
    const Rect l = Absolute(*label);
    const Rect b = Absolute(*box);
    // The gap may be 0 to 240: with a label ending at 1000, the box must begin between 1000 and
    // 1240. Vertically it is enough that the two overlap, since labels and boxes may differ in
    // height.
    EXPECT_LE(l.right, b.left);
    EXPECT_LE(b.left - l.right, 240);
    EXPECT_TRUE(l.top < b.bottom && b.top < l.bottom);
  }
}

TEST_F(LayoutTest, ContainersAndKinds) {
  frmSendSMS& f = form();
  EXPECT_EQ(f.txtMsg.container(), &f.MainFrame);
  EXPECT_TRUE(f.txtMsg.multiLine());
  EXPECT_EQ(f.senderID_Frame.container(), &f.Frame3);
  EXPECT_EQ(f.Label2.container(), &f.Frame3);
  // The casts give the list one element type. The three controls are of different classes, and the
  // loop could not deduce a type from mixed pointers.
  for (const ui::Control* c :
       {static_cast<ui::Control*>(&f.Label10), static_cast<ui::Control*>(&f.Combo_SenderID),
        static_cast<ui::Control*>(&f.cmd_GetSenderIDs)}) {
    EXPECT_EQ(c->container(), &f.senderID_Frame) << c->name();
  }
  EXPECT_EQ(f.WebBrowser1.container(), &f.Frame1);
  EXPECT_EQ(f.cmdSend.container(), &f.Frame1);
  EXPECT_EQ(f.Frame1.backColor(), 0xFFFFFFu);
  EXPECT_EQ(f.txt_header.container(), &f.frame_Grouping_Details);
  EXPECT_EQ(f.combo_Times.container(), &f.frame_Scheduler_Details);
  EXPECT_EQ(f.cmbDateTimeFormat.container(), &f.frame_DynamicScheduler);
  EXPECT_EQ(f.TabStrip_Grouping.tabs(), std::vector<std::string>{"Grouping Details"});
  EXPECT_EQ(f.TabStrip_Scheduler.tabs(), (std::vector<std::string>{"Static Scheduler", "Dynamic Scheduler"}));
  EXPECT_EQ(f.cmbMobileNumbersCell.style(), ui::ComboBox::Style::DropDownList);
  EXPECT_EQ(f.cmbColumnWise.style(), ui::ComboBox::Style::DropDownList);
  // No casts are needed here because all of these are combo boxes. Together with the two above,
  // this fixes the style of each combo box named in this test.
  for (const ui::ComboBox* c :
       {&f.combo_display_MsgNames, &f.Combo_SenderID, &f.combo_dd, &f.combo_month, &f.combo_year,
        &f.combo_Times, &f.cmbSchedulerTitle, &f.cmbSchedulerDateTime, &f.cmbDateTimeFormat}) {
    EXPECT_EQ(c->style(), ui::ComboBox::Style::DropDownCombo) << c->name();
  }
  EXPECT_EQ(f.txt_SchedulerName.maxLength(), 30);
  EXPECT_EQ(f.Label14.foreColor(), 0x000080u);
  EXPECT_FALSE(f.Image1.image().pixels.empty());
}

// The control is looked up by this name, which also becomes the test's name, so a control can
// appear only once in the list.
struct CaptionCase {
  const char* control;
  const char* caption;
  const char* toolTip;
};

class CaptionTest : public SendFormTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, ShowsTheDesignedTexts) {
  frmSendSMS& f = form();
  const ui::Control* c = f.find(GetParam().control);
  // Ends the test when the name is unknown, as the next lines use the pointer.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->caption(), GetParam().caption);
  EXPECT_EQ(c->toolTip(), GetParam().toolTip);
}

// Texts are compared character by character, including the trailing blank of "Start Row " and the
// two blanks in "Footer  Text :". An empty string is a check too: the control must have no caption
// or no tool tip. For combo boxes the caption is the text shown at the start, such as "A" for the
// mobile number column. Long tips are split over several literals, which the compiler joins
// without adding a blank, so each piece carries its own.
INSTANTIATE_TEST_SUITE_P(
    Controls, CaptionTest,
    ::testing::Values(
        CaptionCase{"MainFrame", "Enter SMS Text Message(Msg)", ""},
        CaptionCase{"txtMsg", "", "Enter SMS Text Message"}, CaptionCase{"optRowRange", "Start Row ", ""},
        CaptionCase{"txtStartRow", "", "Enter The Starting Row Number Ex:- 3"},
        CaptionCase{"Label2", "End Row", ""},
        CaptionCase{"txtEndRow", "", "Enter The Last Row Till Which SMS To Be Pushed Ex:- 55"},
        CaptionCase{"optRows", "Enter Row Ranges", ""},
        CaptionCase{"txtRows", "", "Enter The Ranges Of Rows Ex:- 2-10, 25-35,  etc"},
        CaptionCase{"Label6", "Mobile Numbers Column : ", ""},
        CaptionCase{"cmbMobileNumbersCell", "A", "Select Mobile Number Column"},
        CaptionCase{"lstExcelCells", "",
                    "Double click the column name to Send Customized SMS  Ex: Dear #B# ... where B is the "
                    "column which "
                    "contains recepients names."},
        CaptionCase{"cmdAddCellToSMS", "Add Column To Text", ""},
        CaptionCase{"Check_DR", "Delivery Report", ""}, CaptionCase{"ChkPreview", "Preview and Send", ""},
        CaptionCase{"Check_Priority", "High Priority", ""},
        CaptionCase{"Check_RemoveDuplicates", "Ignore Duplicates", ""},
        CaptionCase{"chkFlash", "Send Flash SMS",
                    "Send As Flash SMS (Flash SMS is one which will be displayed on the screen of the "
                    "receiver mobile.)"},
        CaptionCase{"chkAdvance", "Advance Options",
                    "Select to use send more then one record in single SMS.(Grouping Concept)"},
        CaptionCase{"chkSetScheduler", "Set Scheduler",
                    "Schedule and send your SMS at appropriate date and time."},
        CaptionCase{"chkBox_SaveMsg", "Save Msg", "Save Your Text Message"},
        CaptionCase{"txt_MsgName", "Enter Msg Name", "Enter Message(Template) Name!!!"},
        CaptionCase{"SaveMsgText", "Save", ""},
        CaptionCase{"combo_display_MsgNames", "Select a message", "Select Your Template Message!!!"},
        CaptionCase{"btn_getTemplates", "Display Saved Messages", ""},
        CaptionCase{"btn_DeleteMsg", "Delete", "Delete Message!!!"},
        CaptionCase{"Label10", "Select Sender ID :", ""}, CaptionCase{"Combo_SenderID", "VuzaDOZ", ""},
        CaptionCase{"cmd_GetSenderIDs", "Display SenderIDs", ""},
        CaptionCase{"cmdSend", "Send", "Send SMS's"}, CaptionCase{"cmdCancel", "Cancel", ""},
        CaptionCase{"cmdFilter", "&Filter", "Specify Condition to filter your records."},
        CaptionCase{
            "Label1",
            "Select Column Name to replace the text with value in that column. for  Ex: Dear #B# where B is "
            "the column which contains names of all recepients.",
            ""},
        CaptionCase{"Label5", "Enter either start, end rows OR enter the range of Rows. For Ex: 2-19, 27-35",
                    ""},
        CaptionCase{"Label14", "How To Use This Software?", ""}, CaptionCase{"CompanyName", "", ""},
        CaptionCase{"Label8", "Header Text :", ""}, CaptionCase{"Label9", "Footer  Text :", ""},
        CaptionCase{"lblColumnWise", "Group by column : ", ""},
        CaptionCase{"chkIncludeColumnText", "Include Column Value In Message", ""},
        CaptionCase{"Label3", "Scheduler Title :", ""},
        CaptionCase{"Chk_notifyme", "Notify Me", "Receive Scheduler Sent Notification."},
        CaptionCase{"Label4", "Date : ", ""}, CaptionCase{"Label7", "Time : ", ""},
        CaptionCase{"Label11", "Scheduler Title column :", ""}, CaptionCase{"cmbSchedulerTitle", "A", ""},
        CaptionCase{"Label12", "Date and Time column :", ""},
        CaptionCase{"Label13", "Select DateTime Format:", ""}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.control); });

}  // namespace
}  // namespace vlrs::testing
