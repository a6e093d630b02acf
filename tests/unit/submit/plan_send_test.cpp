// The engines run from a plan and a dialog alone, as a front end without the send form drives them:
// the same request as the form's send, and the form's steps asked of the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "send/ui_send_dialog.h"
#include "submit/row_wise_send.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

// A dialog with no form behind it: notes what the engine asked, in order.
class NotingDialog : public UiSendDialog {
 public:
  NotingDialog(Context& ctx, Sheet* sheet) : UiSendDialog(ctx), sheet_(sheet) {}
  Sheet* activeSheet() override { return sheet_; }
  // Answers that the login did not succeed, so a run that has to ask for it ends there.
  bool logIn() override {
    steps.push_back("logIn");
    return false;
  }
  // Answers as if the preview was closed without confirming, which must keep the run from posting.
  bool confirmPreview() override {
    steps.push_back("preview");
    return false;
  }
  void hideForm() override { steps.push_back("hide"); }
  void showForm() override { steps.push_back("show"); }
  void focusRows() override { steps.push_back("focusRows"); }
  void focusMobileColumn() override { steps.push_back("focusMobileColumn"); }
  // Notes the text and then passes the box on to the base class, so the box still appears on the
  // test screen and gets its answer there.
  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override {
    boxes.emplace_back(text);
    return UiSendDialog::messageBox(text, buttons, icon, title);
  }

  std::vector<std::string> steps;
  std::vector<std::string> boxes;

 private:
  Sheet* sheet_;
};

class PlanSendTest : public SubmitTest {
 protected:
  PlanSendTest() {
    number("A2", 9800000002);
    text("B2", "Ann");
    number("A3", 9800000003);
    text("B3", "Bob");
  }

  // The plan the form's controls below amount to, written out by hand.
  static SendPlan HandPlan() {
    // Must stay in step with fillFormAlike(): the comparison of the two request bodies rests on
    // both describing the same send. The rows are text here, as they are in the form's boxes.
    SendPlan plan;
    plan.startRow = "2";
    plan.endRow = "3";
    plan.message = "Hi #B#";
    plan.senderId = "WEBSMS";
    plan.settings.mobileColumn = "A";
    plan.settings.flash = true;
    plan.settings.deliveryReport = 1;
    return plan;
  }
  void fillFormAlike() {
    rows(2, 3);
    form->txtMsg.setText("Hi #B#");
    form->Combo_SenderID.setText("WEBSMS");
    form->chkFlash.setValue(1);
    form->Check_DR.setValue(1);
  }
};

// Sends the same message twice, first from the hand-written plan and then through the form, and
// compares page and body. Any setting that the form turns into a different plan value would show
// up as a difference in the body.
TEST_F(PlanSendTest, APlanWithoutTheFormPostsWhatTheFormsSendPosts) {
  NotingDialog dialog(ctx, sheet);
  const SendOutcome planned = RowWiseSend(ctx, HandPlan(), dialog);
  ASSERT_TRUE(planned.posted());
  EXPECT_EQ(planned.accepted, 2);
  EXPECT_EQ(dialog.steps, (std::vector<std::string>{"hide", "show"}));
  // The run's boxes go through the dialog, never past it to the Context's screen.
  EXPECT_EQ(dialog.boxes, std::vector<std::string>{"2 SMS Messages Sent"});
  const auto withoutForm = onlySend();

  // The first request was copied above, so the list can be emptied for onlySend() to find the
  // form's request alone.
  http->requests.clear();
  fillFormAlike();
  ASSERT_TRUE(form->SendSMS().posted());
  EXPECT_EQ(onlySend().page, withoutForm.page);
  EXPECT_EQ(onlySend().body, withoutForm.body);
}

// Each case ends without a post, and the noted steps show how far the run came. A missing login or
// a bad row text ends it before the form is hidden, so no "show" follows; once "hide" has
// happened, "show" must follow even when the preview is closed.
TEST_F(PlanSendTest, TheDialogAnswersForTheFormOnEveryWayOut) {
  struct Case {
    const char* name;
    bool loggedIn;
    bool rowsFromList;
    const char* mobileColumn;
    bool preview;
    std::vector<std::string> steps;
    std::size_t boxes;
  };
  const Case cases[] = {
      {"nobody logged in", false, false, "A", false, {"logIn"}, 0},
      {"a row range text that is invalid", true, true, "A", false, {"focusRows"}, 1},
      {"the preview closed", true, false, "A", true, {"hide", "preview", "show"}, 0},
  };
  for (const Case& c : cases) {
    ctx.state.IsLoggedIn = c.loggedIn;
    SendPlan plan = HandPlan();
    plan.settings.rowsFromList = c.rowsFromList;
    // Set for each case but read just when rowsFromList is true; the preview case gets past it
    // with the same invalid text.
    plan.settings.rowsText = "x";
    plan.settings.mobileColumn = c.mobileColumn;
    plan.settings.preview = c.preview;
    NotingDialog dialog(ctx, sheet);
    http->requests.clear();
    const SendOutcome outcome = RowWiseSend(ctx, plan, dialog);
    EXPECT_FALSE(outcome.posted()) << c.name;
    EXPECT_TRUE(http->sends().empty()) << c.name;
    EXPECT_EQ(dialog.steps, c.steps) << c.name;
    EXPECT_EQ(dialog.boxes.size(), c.boxes) << c.name;
  }
}

// With a fixed schedule the title and minutes of the plan are posted as given, the title
// URL-encoded, and the outcome reports that no per-row schedule was used.
TEST_F(PlanSendTest, AFixedScheduleOfThePlanTravelsAsItsMinutesAndTitle) {
  SendPlan plan = HandPlan();
  plan.scheduled = true;
  plan.scheduleTitle = "Monthly dues";
  plan.scheduleMinutes = "95";
  NotingDialog dialog(ctx, sheet);
  const SendOutcome outcome = RowWiseSend(ctx, plan, dialog);
  ASSERT_TRUE(outcome.posted());
  EXPECT_FALSE(outcome.perRowSchedule);
  const std::string body = onlySend().body;
  EXPECT_EQ(Field(body, "schedulerName"), "Monthly+dues");
  EXPECT_EQ(Field(body, "ScheduledAfterMinutes"), "95");
}

}  // namespace
}  // namespace vlrs::testing
