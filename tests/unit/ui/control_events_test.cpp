/*
 * Pins which events and observer notifications a control reports when code changes it, and how
 * option buttons clear one another. The main test runs a table: each case gets a fresh EventForm,
 * acts on one control and compares that control's four counts. Events and notifications are
 * counted apart because they differ: clearing an option notifies without a Click, and selecting
 * the current row again raises ItemClick without a notification. Further tests cover an observer
 * that removes itself during a notification, and the reach of an option group across names and
 * forms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "event_counter.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs::ui {
namespace {

using testing::EventCounter;

// One control of each kind that raises events, each with its own counter.
struct EventForm : Form {
  // The controls are members and exist before this body runs. Lists, tabs and rows are filled
  // first and counters attached last, so the filling is not counted.
  EventForm() : Form("frmEvents") {
    cboList.addItem("a");
    cboList.addItem("b");
    cboEdit.addItem("a");
    cboEdit.addItem("b");
    lstItems.addItem("a");
    lstItems.addItem("b");
    tabs.addTab("One");
    tabs.addTab("Two");
    lvwJobs.insertRow({"r0"});
    lvwJobs.insertRow({"r1"});
    for (Control* c : controls()) {
      // The attach overload is picked by static type. Without the cast a list view would go
      // through the Control version and its item clicks would stay at 0.
      if (auto* v = dynamic_cast<ListView*>(c)) {
        counters[c->name()].attach(*v);
      } else {
        counters[c->name()].attach(*c);
      }
    }
  }
  TextBox txtMsg{*this, "txtMsg"};
  CheckBox chkFlash{*this, "chkFlash"};
  // Both options name the group "range", so selecting one clears the other.
  OptionButton optRows{*this, "optRows", "range"};
  OptionButton optRowRange{*this, "optRowRange", "range"};
  ComboBox cboEdit{*this, "cboEdit"};
  ComboBox cboList{*this, "cboList", ComboBox::Style::DropDownList};
  ListBox lstItems{*this, "lstItems"};
  TabStrip tabs{*this, "tabs"};
  ListView lvwJobs{*this, "lvwJobs"};
  Label lblMode{*this, "lblMode"};
  // Attached handlers keep the address of their counter. A std::map does not move its elements
  // when others are inserted, so these addresses hold while the constructor adds more.
  std::map<std::string, EventCounter> counters;
};

// The four numbers are totals after act has run. A wrong control name or a forgotten count shows
// up in the test below, which reads the counter by name.
struct EventCase {
  const char* what;
  std::function<void(EventForm&)> act;
  const char* control;  // whose counter is checked
  int clicks;
  int changes;
  int itemClicks;
  int notifications;
};

TEST(ControlEvents, CodeFiresTheEventsAUserWould) {
  const std::vector<EventCase> cases = {
      {"check box ticked", [](EventForm& f) { f.chkFlash.setValue(1); }, "chkFlash", 1, 0, 0, 1},
      {"check box set to its own value", [](EventForm& f) { f.chkFlash.setValue(0); }, "chkFlash", 0, 0, 0,
       0},
      {"check box ticked twice",
       [](EventForm& f) {
         // The second call sets the value the box already has, so it adds neither a Click nor a
         // notification.
         f.chkFlash.setValue(1);
         f.chkFlash.setValue(1);
       },
       "chkFlash", 1, 0, 0, 1},
      {"check box toggled twice",
       [](EventForm& f) {
         // Both toggles change the value, so ticking and unticking each run Click, unlike an
         // option button.
         f.chkFlash.toggle();
         f.chkFlash.toggle();
       },
       "chkFlash", 2, 0, 0, 2},
      {"option selected", [](EventForm& f) { f.optRows.setValue(true); }, "optRows", 1, 0, 0, 1},
      {"option selected twice",
       [](EventForm& f) {
         f.optRows.setValue(true);
         f.optRows.setValue(true);
       },
       "optRows", 1, 0, 0, 1},
      {"option cleared in code",
       [](EventForm& f) {
         // Selecting gives one Click and one notification; clearing adds just a notification,
         // which makes 1 and 2.
         f.optRows.setValue(true);
         f.optRows.setValue(false);
       },
       "optRows", 1, 0, 0, 2},
      {"option cleared by its neighbour",
       [](EventForm& f) {
         // The neighbour's Click lands on its own counter. This option is cleared and redrawn, so
         // its notifications rise to 2 while its clicks stay at 1.
         f.optRows.setValue(true);
         f.optRowRange.setValue(true);
       },
       "optRows", 1, 0, 0, 2},
      {"combo entry selected", [](EventForm& f) { f.cboEdit.setListIndex(1); }, "cboEdit", 1, 0, 0, 1},
      {"combo entry selected twice",
       [](EventForm& f) {
         f.cboEdit.setListIndex(1);
         f.cboEdit.setListIndex(1);
       },
       "cboEdit", 1, 0, 0, 1},
      {"combo selection moved",
       [](EventForm& f) {
         f.cboEdit.setListIndex(0);
         f.cboEdit.setListIndex(1);
       },
       "cboEdit", 2, 0, 0, 2},
      {"combo selection cleared",
       [](EventForm& f) {
         // Going back to -1 is a change observers hear about, but it is no choice and runs no
         // Click.
         f.cboEdit.setListIndex(0);
         f.cboEdit.setListIndex(-1);
       },
       "cboEdit", 1, 0, 0, 2},
      {"editable combo text typed", [](EventForm& f) { f.cboEdit.setText("x"); }, "cboEdit", 0, 1, 0, 1},
      {"editable combo text typed as an entry", [](EventForm& f) { f.cboEdit.setText("b"); }, "cboEdit", 0, 1,
       0, 1},
      {"editable combo text unchanged",
       [](EventForm& f) {
         // The first text counts as typing; the repeat changes nothing.
         f.cboEdit.setText("x");
         f.cboEdit.setText("x");
       },
       "cboEdit", 0, 1, 0, 1},
      {"drop-down list text of an entry", [](EventForm& f) { f.cboList.setText("b"); }, "cboList", 1, 0, 0,
       1},
      {"drop-down list text of no entry", [](EventForm& f) { f.cboList.setText("zzz"); }, "cboList", 0, 0, 0,
       0},
      {"list box entry selected", [](EventForm& f) { f.lstItems.setListIndex(1); }, "lstItems", 1, 0, 0, 1},
      {"list box entry selected twice",
       [](EventForm& f) {
         f.lstItems.setListIndex(1);
         f.lstItems.setListIndex(1);
       },
       "lstItems", 1, 0, 0, 1},
      {"tab selected", [](EventForm& f) { f.tabs.select(1); }, "tabs", 1, 0, 0, 1},
      {"selected tab selected again", [](EventForm& f) { f.tabs.select(0); }, "tabs", 1, 0, 0, 0},
      {"list view row selected", [](EventForm& f) { f.lvwJobs.select(1); }, "lvwJobs", 0, 0, 1, 1},
      {"list view row clicked again",
       [](EventForm& f) {
         // ItemClick runs for the repeated row too, hence 2, while the selection changed once,
         // hence 1 notification. The selected tab above behaves alike: a Click without a
         // notification.
         f.lvwJobs.select(1);
         f.lvwJobs.select(1);
       },
       "lvwJobs", 0, 0, 2, 1},
      {"list view selection cleared", [](EventForm& f) { f.lvwJobs.select(-1); }, "lvwJobs", 0, 0, 0, 0},
      {"text set", [](EventForm& f) { f.txtMsg.setText("hello"); }, "txtMsg", 0, 1, 0, 1},
      {"text set to itself", [](EventForm& f) { f.txtMsg.setText(""); }, "txtMsg", 0, 0, 0, 0},
      {"text typed", [](EventForm& f) { f.txtMsg.typeText("hi"); }, "txtMsg", 0, 1, 0, 1},
      {"caption set twice",
       [](EventForm& f) {
         f.lblMode.setCaption("Mode");
         f.lblMode.setCaption("Mode");
       },
       "lblMode", 0, 0, 0, 1},
      {"hidden twice",
       [](EventForm& f) {
         f.lblMode.setVisible(false);
         f.lblMode.setVisible(false);
       },
       "lblMode", 0, 0, 0, 1},
      {"same geometry, font and colours",
       [](EventForm& f) {
         // These calls write back the values the label already has, including its starting state:
         // enabled, no tool tip, position 0, 0. A setter that notified without comparing would
         // raise the count above 0.
         f.lblMode.setGeometry(f.lblMode.geometry());
         f.lblMode.setFont(f.lblMode.font());
         f.lblMode.setForeColor(f.lblMode.foreColor());
         f.lblMode.setBackColor(f.lblMode.backColor());
         f.lblMode.setEnabled(true);
         f.lblMode.setToolTip("");
         f.lblMode.move(0, 0);
       },
       "lblMode", 0, 0, 0, 0},
      {"moved", [](EventForm& f) { f.lblMode.move(120, 0); }, "lblMode", 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form per case keeps counts and selections from leaking into the next one.
    EventForm form;
    c.act(form);
    // at() throws on a name that has no counter, where operator[] would add a zeroed one and let
    // cases expecting zeros pass.
    const EventCounter& counter = form.counters.at(c.control);
    EXPECT_EQ(counter.clicks, c.clicks);
    EXPECT_EQ(counter.changes, c.changes);
    EXPECT_EQ(counter.itemClicks, c.itemClicks);
    EXPECT_EQ(counter.notifications, c.notifications);
  }
}

TEST(ControlEvents, AnObserverMayUnsubscribeWhileBeingTold) {
  Form form("frmTest");
  Label label(form, "lblInfo");
  int first = 0;
  int second = 0;
  int firstId = 0;
  // The id is captured by reference because observe() returns it after the lambda has been made;
  // it is set by the time the first caption change calls the lambda.
  firstId = label.observe([&](Control& c) {
    ++first;
    c.unobserve(firstId);
  });
  label.observe([&](Control&) { ++second; });
  label.setCaption("one");
  label.setCaption("two");
  EXPECT_EQ(first, 1);
  // The second observer hears both captions, so the removal during the first round did not make
  // that round skip it.
  EXPECT_EQ(second, 2);
}

struct OptionForm : Form {
  OptionForm() : Form("frmOptions") {}
  OptionButton optRows{*this, "optRows", "rows"};
  OptionButton optRowRange{*this, "optRowRange", "rows"};
  OptionButton optAll{*this, "optAll", "rows"};
  OptionButton optFlash{*this, "optFlash", "kind"};
};

TEST(OptionGroups, SelectingOneClearsOnlyItsOwnGroupOnItsOwnForm) {
  OptionForm form;
  OptionForm other;
  // Chosen on the other form beforehand, so that clearing across forms would be noticed.
  other.optRows.setValue(true);
  form.optFlash.setValue(true);
  form.optRows.setValue(true);

  // Attached after the first choices, so the counts cover the switch to optRowRange alone.
  EventCounter rows;
  rows.attach(form.optRows);
  EventCounter range;
  range.attach(form.optRowRange);
  form.optRowRange.setValue(true);

  EXPECT_FALSE(form.optRows.value());
  EXPECT_TRUE(form.optRowRange.value());
  EXPECT_FALSE(form.optAll.value());
  EXPECT_TRUE(form.optFlash.value()) << "another group keeps its choice";
  EXPECT_TRUE(other.optRows.value()) << "the same group of another form keeps its choice";
  EXPECT_EQ(rows.clicks, 0) << "the cleared option runs no Click";
  EXPECT_EQ(rows.notifications, 1) << "but its picture changes";
  EXPECT_EQ(range.clicks, 1);
}

// Neither button is given a group, and on the same form they still exclude each other.
TEST(OptionGroups, OptionsWithoutGroupNameShareOneGroup) {
  Form form("frmTest");
  OptionButton a(form, "optA");
  OptionButton b(form, "optB");
  a.setValue(true);
  b.setValue(true);
  EXPECT_FALSE(a.value());
  EXPECT_TRUE(b.value());
}

}  // namespace
}  // namespace vlrs::ui
