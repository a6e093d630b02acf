#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_ui.h"

namespace vlrs::ui {
namespace {

TEST(HeadlessUi, RecordsBoxesAndGivesUntitledOnesTheApplicationTitle) {
  HeadlessUi ui;
  // Queued ahead of three OK boxes to show that they leave it for the YesNo question at the end.
  ui.queueAnswer(Answer::Yes);
  EXPECT_EQ(ui.messageBox("Scheduler Title Should Have Minimum 6 Characters.", Buttons::OK, Icon::None, ""),
            Answer::OK);
  EXPECT_EQ(ui.info("Done"), Answer::OK);
  EXPECT_EQ(ui.critical("Failed", "web title"), Answer::OK);
  ASSERT_EQ(ui.boxes().size(), 3u);
  EXPECT_EQ(ui.boxes()[0].title, kApplicationTitle);
  EXPECT_EQ(ui.boxes()[0].icon, Icon::None);
  // info() without a title uses a different constant from an untitled messageBox().
  EXPECT_EQ(ui.boxes()[1].title, kMessageTitle);
  EXPECT_EQ(ui.boxes()[1].icon, Icon::Information);
  EXPECT_EQ(ui.lastBox().title, "web title");
  EXPECT_EQ(ui.lastBox().icon, Icon::Critical);
  // OK boxes took nothing from the script.
  EXPECT_EQ(ui.messageBox("Send?", Buttons::YesNo, Icon::None, ""), Answer::Yes);
  EXPECT_EQ(ui.lastBox().answer, Answer::Yes);
}

TEST(HeadlessUi, QuestionsTakeTheScriptThenTheHandlerThenTheDefault) {
  HeadlessUi ui;
  ui.queueAnswer(Answer::Yes);
  ui.queueAnswer(Answer::OK);
  std::vector<std::string> asked;
  ui.setBoxHandler([&](const HeadlessUi::Box& box) -> std::optional<Answer> {
    asked.push_back(box.text);
    if (box.text == "handled") return Answer::Yes;
    // An empty result passes the question on to the default answer.
    return std::nullopt;
  });
  ui.setDefaultQuestionAnswer(Answer::OK);
  EXPECT_EQ(ui.messageBox("first", Buttons::YesNo, Icon::None, ""), Answer::Yes);
  EXPECT_EQ(ui.messageBox("second", Buttons::OKCancel, Icon::None, ""), Answer::OK);
  EXPECT_EQ(ui.messageBox("handled", Buttons::YesNo, Icon::None, ""), Answer::Yes);
  EXPECT_EQ(ui.messageBox("unhandled", Buttons::OKCancel, Icon::None, ""), Answer::OK);
  // The two queued answers serve "first" and "second", so the handler is first called for the
  // third box.
  EXPECT_EQ(asked, (std::vector<std::string>{"handled", "unhandled"})) << "the script goes first";
  ASSERT_EQ(ui.boxes().size(), 4u);
  EXPECT_EQ(ui.boxes()[2].answer, Answer::Yes);
}

TEST(HeadlessUi, UnscriptedQuestionsAnswerNoOrCancel) {
  struct Case {
    Buttons buttons;
    Answer answer;
  };
  for (const Case c : {Case{Buttons::YesNo, Answer::No}, Case{Buttons::OKCancel, Answer::Cancel},
                       Case{Buttons::OK, Answer::OK}}) {
    HeadlessUi ui;
    EXPECT_EQ(ui.messageBox("?", c.buttons, Icon::None, "t"), c.answer);
  }
  HeadlessUi ui;
  ui.setDefaultQuestionAnswer(Answer::Yes);
  // Setting nullopt withdraws the Yes, and a YesNo question falls back to No.
  ui.setDefaultQuestionAnswer(std::nullopt);
  EXPECT_EQ(ui.messageBox("?", Buttons::YesNo, Icon::None, "t"), Answer::No);
}

TEST(HeadlessUi, InputsAndFilesComeFromTheirQueues) {
  HeadlessUi ui;
  ui.queueInput("Name");
  // A queued nullopt takes its turn like any other input and stands for Cancel.
  ui.queueInput(std::nullopt);
  ui.queueOpenFile("/data/book.xlsx");
  EXPECT_EQ(ui.inputBox("Enter filter", "Filter", ""), "Name");
  EXPECT_EQ(ui.inputBox("Enter filter", "Filter", "x"), std::nullopt) << "a scripted Cancel";
  // The proposed text "x" is not returned when nothing is queued.
  EXPECT_EQ(ui.inputBox("Again", "Filter", "x"), std::nullopt) << "an empty queue cancels";
  EXPECT_EQ(ui.openFileDialog("Open", "All Files (*.*)|*.*"), "/data/book.xlsx");
  EXPECT_EQ(ui.openFileDialog("Open", "All Files (*.*)|*.*"), std::nullopt);
  EXPECT_EQ(ui.inputPrompts(), (std::vector<std::string>{"Enter filter", "Enter filter", "Again"}));
  // The cancelled dialog is recorded as well.
  EXPECT_EQ(ui.fileDialogTitles().size(), 2u);
}

TEST(HeadlessUi, PointerPumpClipboardAndShell) {
  HeadlessUi ui;
  int hooked = 0;
  ui.setPumpHook([&] { ++hooked; });
  ui.setPointer(Pointer::Hourglass);
  ui.pumpEvents();
  ui.pumpEvents();
  ui.setPointer(Pointer::Default);
  EXPECT_EQ(ui.pointer(), Pointer::Default);
  // The history keeps the order of the pointers set, so a test can tell that the hourglass was
  // shown although it is gone by now.
  EXPECT_EQ(ui.pointerHistory(), (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
  EXPECT_EQ(ui.pumpCount(), 2);
  EXPECT_EQ(hooked, 2);
  EXPECT_FALSE(ui.clipboardPicture().has_value());
  const Image face{1, 1, {0xFF00FF00u}};
  ui.setClipboardPicture(face);
  EXPECT_EQ(ui.clipboardPicture(), face);
  EXPECT_TRUE(ui.shellOpen("http://www.reseller.example.net/"));
  EXPECT_EQ(ui.openedAddresses(), std::vector<std::string>{"http://www.reseller.example.net/"});
}

class DialogForm : public Form {
 public:
  DialogForm() : Form("frmProxySettings") {}
  int loads = 0;
  int unloads = 0;
  TextBox txtHostName{*this, "txtHostName"};

 protected:
  void Form_Load() override { ++loads; }
  void Form_Unload() override { ++unloads; }
};

TEST(HeadlessUi, ModalActionSeesTheShownFormAndItIsClosedAfterwards) {
  HeadlessUi ui;
  DialogForm form;
  bool sawShown = false;
  ui.onModal("frmProxySettings", [&](Form& f) {
    sawShown = f.isLoaded() && f.isShown() && f.isModal();
    // The cast holds because the action is registered under the name that DialogForm gives itself.
    static_cast<DialogForm&>(f).txtHostName.setText("proxy.local");
  });
  ui.showModal(form);
  EXPECT_TRUE(sawShown);
  EXPECT_EQ(form.loads, 1);
  EXPECT_EQ(form.unloads, 1) << "closed as with its close box";
  EXPECT_FALSE(form.isLoaded());
  // Closing leaves the control's text in place, so a caller can read what was entered after
  // showModal() returns.
  EXPECT_EQ(form.txtHostName.text(), "proxy.local");
  EXPECT_EQ(ui.modalForms(), std::vector<std::string>{"frmProxySettings"});
}

TEST(HeadlessUi, AFormTheActionHidesStaysLoaded) {
  HeadlessUi ui;
  DialogForm form;
  // Hiding tells showModal() to leave the form loaded, which keeps its state for the next showing.
  ui.onModal("frmProxySettings", [](Form& f) { f.hide(); });
  ui.showModal(form);
  EXPECT_TRUE(form.isLoaded());
  EXPECT_FALSE(form.isShown());
  EXPECT_EQ(form.unloads, 0);
  // Shown again, it is not loaded a second time.
  ui.showModal(form);
  // The action stays registered and hides the form again; Form_Load ran for the first showing
  // alone.
  EXPECT_EQ(form.loads, 1);
  EXPECT_EQ(ui.modalForms().size(), 2u);
}

TEST(HeadlessUi, AFormTheActionUnloadsIsUnloadedOnce) {
  HeadlessUi ui;
  DialogForm form;
  // The action has already unloaded the form, so the closing step afterwards must not run
  // Form_Unload again.
  ui.onModal("frmProxySettings", [](Form& f) { f.unload(); });
  ui.showModal(form);
  EXPECT_EQ(form.unloads, 1);
}

TEST(HeadlessUi, WithoutAnActionAModalFormClosesAtOnce) {
  HeadlessUi ui;
  DialogForm form;
  // Actions are matched by form name, so this one must stay unused. FAIL() returns from the
  // function it is in, which works here because the lambda returns void.
  ui.onModal("frmOther", [](Form&) { FAIL() << "not this form's action"; });
  ui.showModal(form);
  EXPECT_EQ(form.loads, 1);
  EXPECT_EQ(form.unloads, 1);
  EXPECT_EQ(ui.modalForms(), std::vector<std::string>{"frmProxySettings"});
}

TEST(HeadlessUi, ModelessFormsStayShown) {
  HeadlessUi ui;
  DialogForm form;
  ui.showModeless(form);
  // Showing a shown form again does not reload it, and modeless forms leave no entry in
  // modalForms().
  ui.showModeless(form);
  EXPECT_EQ(form.loads, 1);
  EXPECT_TRUE(form.isShown());
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(ui.modalForms().empty());
}

}  // namespace
}  // namespace vlrs::ui
