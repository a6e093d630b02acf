/*
 * Checks the life of a form: loading and unloading once, routing keys to default and cancel
 * buttons, tracking its controls and focus, and being created on demand by a Context. CountingForm
 * records how often its handlers run, so repeated calls show up as wrong counts. A pressed key
 * goes through Form_KeyPress first if preview is on, and what that handler leaves in the key
 * decides which button is clicked. The Context test touches a form, closes it and touches it again
 * to see a second instance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "event_counter.h"
#include "shell/context.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs::ui {
namespace {

using testing::EventCounter;

// A form that counts its load, unload and key-press handlers.
class CountingForm : public Form {
 public:
  CountingForm() : Form("frmCounting") {}
  int loads = 0;
  int unloads = 0;
  int keyPresses = 0;
  // The default -1 equals none of the keys pressed here, so nothing is swallowed.
  int swallowKey = -1;        // Form_KeyPress sets this key to 0
  int turnKey[2] = {-1, -1};  // Form_KeyPress turns key [0] into key [1]

  Button cmdOK{*this, "cmdOK"};
  Button cmdCancel{*this, "cmdCancel"};
  Frame fraButtons{*this, "fraButtons"};

 protected:
  void Form_Load() override { ++loads; }
  void Form_Unload() override { ++unloads; }
  void Form_KeyPress(int& key) override {
    ++keyPresses;
    // The key is a reference, so writing it changes what the form acts on afterwards; 0 presses no
    // button.
    if (key == swallowKey) key = 0;
    if (key == turnKey[0]) key = turnKey[1];
  }
};

TEST(Form, LoadsOnceAndUnloadsOnce) {
  CountingForm form;
  int notified = 0;
  form.observe([&](Form&) { ++notified; });
  form.load();
  // A repeated load runs no handler and tells no observer, and so does the repeated unload below.
  // That leaves three notifications.
  form.load();
  EXPECT_TRUE(form.isLoaded());
  EXPECT_EQ(form.loads, 1);
  form.setShown(true, true);
  EXPECT_TRUE(form.isModal());
  // Unloading also resets the shown and modal state set above.
  form.unload();
  form.unload();
  EXPECT_EQ(form.unloads, 1);
  EXPECT_FALSE(form.isLoaded());
  EXPECT_FALSE(form.isShown());
  EXPECT_FALSE(form.isModal());
  EXPECT_EQ(notified, 3) << "load, show and unload";
}

TEST(Form, UnloadingFromItsOwnUnloadHandlerRunsItOnce) {
  struct SelfClosing : Form {
    SelfClosing() : Form("frmSelf") {}
    int unloads = 0;
    void Form_Unload() override {
      ++unloads;
      // Closing from inside the handler re-enters the unload. Without a guard the handler would
      // call itself over and over.
      close();
    }
  } form;
  form.load();
  form.close();
  EXPECT_EQ(form.unloads, 1);
  EXPECT_FALSE(form.isLoaded());
}

// The first five values after the name set up the form; the last three are the expected counts.
struct KeyCase {
  const char* what;
  bool keyPreview;
  int key;
  int swallow;
  bool okEnabled;
  bool frameVisible;
  int okClicks;
  int cancelClicks;
  int keyPresses;
};

TEST(Form, EnterAndEscPressTheDefaultAndCancelButtons) {
  const std::vector<KeyCase> cases = {
      {"Enter", false, kKeyEnter, -1, true, true, 1, 0, 0},
      {"Esc", false, kKeyEscape, -1, true, true, 0, 1, 0},
      {"another key", false, 'a', -1, true, true, 0, 0, 0},
      {"Enter on a disabled default button", false, kKeyEnter, -1, false, true, 0, 0, 0},
      {"Enter on a button in a hidden frame", false, kKeyEnter, -1, true, false, 0, 0, 0},
      {"preview sees Enter and lets it through", true, kKeyEnter, -1, true, true, 1, 0, 1},
      {"preview swallows Enter", true, kKeyEnter, kKeyEnter, true, true, 0, 0, 1},
      {"preview swallows Esc", true, kKeyEscape, kKeyEscape, true, true, 0, 0, 1},
      {"no preview: nothing is swallowed", false, kKeyEscape, kKeyEscape, true, true, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CountingForm form;
    form.cmdOK.setDefault(true);
    form.cmdCancel.setCancel(true);
    // Only OK sits in the frame, so hiding the frame disables Enter but leaves Esc working.
    form.cmdOK.setContainer(&form.fraButtons);
    form.cmdOK.setEnabled(c.okEnabled);
    form.fraButtons.setVisible(c.frameVisible);
    form.setKeyPreview(c.keyPreview);
    form.swallowKey = c.swallow;
    // The counters replace no handler in use: both buttons come straight from the new form.
    EventCounter ok;
    ok.attach(form.cmdOK);
    EventCounter cancel;
    cancel.attach(form.cmdCancel);
    form.pressKey(c.key);
    EXPECT_EQ(ok.clicks, c.okClicks);
    EXPECT_EQ(cancel.clicks, c.cancelClicks);
    EXPECT_EQ(form.keyPresses, c.keyPresses);
  }
}

TEST(Form, PreviewMayTurnOneKeyIntoAnother) {
  CountingForm form;
  form.cmdCancel.setCancel(true);
  form.setKeyPreview(true);
  form.turnKey[0] = 'q';
  // Preview runs before the button is looked up, so 'q' arrives there as Esc and clicks Cancel.
  form.turnKey[1] = kKeyEscape;
  int cancels = 0;
  form.cmdCancel.onClick = [&] { ++cancels; };
  form.pressKey('q');
  EXPECT_EQ(cancels, 1);
}

TEST(Form, ControlsRegisterInCreationOrderAndLeaveWhenDestroyed) {
  Form form("frmLogin");
  TextBox user(form, "txtUserName");
  auto frame = std::make_unique<Frame>(form, "fraProxy");
  auto pass = std::make_unique<TextBox>(form, "txtPasswd");
  pass->setContainer(frame.get());
  // The text box outlives the frame, so destroying the frame later has a link to reset.
  user.setContainer(frame.get());
  ASSERT_EQ(form.controls().size(), 3u);
  EXPECT_EQ(form.controls()[0], &user);
  EXPECT_EQ(form.find("TXTPASSWD"), pass.get()) << "names are not case-sensitive";
  EXPECT_EQ(form.find("txtNone"), nullptr);

  // Focused on purpose: destroying it must leave the form without a pointer to it.
  pass->setFocus();
  pass.reset();
  EXPECT_EQ(form.focused(), nullptr);
  EXPECT_EQ(form.find("txtPasswd"), nullptr);

  frame.reset();
  EXPECT_EQ(user.container(), nullptr) << "no link to a destroyed frame";
  EXPECT_TRUE(user.effectivelyVisible());
  EXPECT_EQ(form.controls(), std::vector<Control*>{&user});
}

TEST(Form, VisibilityFollowsEveryContainer) {
  Form form("frmSendSMS");
  Frame outer(form, "fraOuter");
  Frame inner(form, "fraInner");
  Label label(form, "lblMode");
  inner.setContainer(&outer);
  label.setContainer(&inner);
  EXPECT_TRUE(label.effectivelyVisible());
  outer.setVisible(false);
  EXPECT_FALSE(label.effectivelyVisible());
  // visible() is the label's own flag, while effectivelyVisible() also depends on the frames
  // around it, here two levels up.
  EXPECT_TRUE(label.visible());
  outer.setVisible(true);
  label.setVisible(false);
  EXPECT_FALSE(label.effectivelyVisible());
  EXPECT_TRUE(inner.effectivelyVisible());
}

TEST(Form, FocusMovesAndRunsGotFocusOnce) {
  Form form("frmLogin");
  TextBox user(form, "txtUserName");
  TextBox pass(form, "txtPasswd");
  int gotFocus = 0;
  pass.onGotFocus = [&] { ++gotFocus; };
  user.setFocus();
  pass.setFocus();
  // The control already has the focus, so the handler does not run a second time.
  pass.setFocus();
  EXPECT_TRUE(pass.hasFocus());
  EXPECT_FALSE(user.hasFocus());
  EXPECT_EQ(gotFocus, 1);
}

// A default-instance form as the Context makes them: built with the Context, counting its loads.
class frmTest : public Form {
 public:
  explicit frmTest(Context& /*context*/) : Form("frmTest") {
    cboMode.addItem("L-Microsoft Excel");
    cboMode.addItem("ALL");
    // The handler is a private method, reached through the lambda; that is how a selection made in
    // code ends up in modeClicks.
    cboMode.onClick = [this] { cboMode_Click(); };
  }
  int loads = 0;
  int modeClicks = 0;
  ComboBox cboMode{*this, "cboMode", ComboBox::Style::DropDownList};

 protected:
  void Form_Load() override { ++loads; }

 private:
  void cboMode_Click() { ++modeClicks; }
};

TEST(Form, DefaultInstanceLoadsOnFirstTouchAndAgainAfterAnUnload) {
  Context context;
  EXPECT_FALSE(context.isFormLoaded<frmTest>());
  frmTest& first = context.form<frmTest>();
  EXPECT_TRUE(context.isFormLoaded<frmTest>());
  EXPECT_EQ(first.loads, 1);
  EXPECT_EQ(&context.form<frmTest>(), &first) << "touching it again is the same instance";
  EXPECT_EQ(first.loads, 1);

  context.form<frmTest>().cboMode.setListIndex(1);
  // The entry is selected through a second touch of the form, yet counts on first, as both are the
  // same object.
  EXPECT_EQ(first.modeClicks, 1) << "a list index set in code runs Click";
  EXPECT_EQ(first.cboMode.text(), "ALL");

  first.close();
  EXPECT_FALSE(context.isFormLoaded<frmTest>());
  frmTest& second = context.form<frmTest>();
  // The old instance is still alive here, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(&second, &first) << "a fresh instance after an unload";
  EXPECT_EQ(second.loads, 1);
  EXPECT_EQ(second.cboMode.listIndex(), -1);
  EXPECT_EQ(first.loads, 1) << "the old instance stays alive and unloaded until collected";
  // This may destroy the closed instance, so first must not be used from here on. The loaded
  // second one stays.
  context.collectUnloadedForms();
  EXPECT_TRUE(context.isFormLoaded<frmTest>());
}

}  // namespace
}  // namespace vlrs::ui
