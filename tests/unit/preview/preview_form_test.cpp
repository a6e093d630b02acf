/*
 * Drives the preview form without a screen, first by calling its controls directly and later
 * through ShowPreview, which shows it modally. A test puts messages and numbers into ctx_.state
 * before it asks for the form, because the form fills its boxes from that state as it loads.
 * Clicks then move CurrentIndex and refill the boxes, while the hand-over itself stays unchanged.
 * The modal tests register a handler that plays the user, and read the answer from ShowPreview's
 * return value and, in some, from PreviewConfirmed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "preview/frm_preview_sms.h"
#include "shell/context.h"
#include "ui/controls.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    auto ui = std::make_unique<ui::HeadlessUi>();
    // The raw pointer has to be taken before the move, since the context owns the UI from then on
    // and ui_ only borrows it.
    ui_ = ui.get();
    ctx_.setUi(std::move(ui));
  }

  // The engine's part: element 0 empty, then the messages and their numbers.
  void HandOver(const std::vector<std::string>& messages) {
    // The empty element 0 makes message i sit at index i, so CurrentIndex starts at 1. Assigning
    // instead of appending drops an earlier hand-over, which a test that hands over twice relies
    // on.
    ctx_.state.PreviewMessages = {""};
    ctx_.state.PreviewNumbers = {""};
    for (std::size_t i = 0; i < messages.size(); ++i) {
      ctx_.state.PreviewMessages.push_back(messages[i]);
      // Message 1 gets 984500001, message 2 gets 984500002, so a test can tell from the number
      // which message is shown.
      ctx_.state.PreviewNumbers.push_back("98450000" + std::to_string(i + 1));
    }
  }
  void HandOverLengths(const std::vector<std::size_t>& lengths) {
    std::vector<std::string> messages;
    // Only the length matters to the counts, so each text is n copies of one single-byte letter.
    for (std::size_t n : lengths) messages.emplace_back(n, 'm');
    HandOver(messages);
  }
  frmPreviewSMS& Preview() { return ctx_.form<frmPreviewSMS>(); }

  Context ctx_;
  ui::HeadlessUi* ui_ = nullptr;
};

TEST_F(PreviewTest, CarriesTheControlsOfTheForm) {
  HandOver({"hello"});
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.name(), "frmPreviewSMS");
  EXPECT_EQ(f.caption(), "Preview And Send SMS");
  EXPECT_EQ(f.cmdContinueSMS.caption(), "Send SMS");
  EXPECT_EQ(f.cmdCancel.caption(), "Cancel");
  EXPECT_EQ(f.Label1.caption(), "Mobile Number : ");
  EXPECT_EQ(f.Label2.caption(), "Message Body :- ");
  EXPECT_EQ(f.cmdPrevious.caption(), "<< Previous SMS");
  EXPECT_EQ(f.cmdNext.caption(), "Next SMS >>");
  EXPECT_EQ(f.Label3.caption(), "Number Of Characters");
  EXPECT_EQ(f.Label4.caption(), "Number Of SMS's");
  EXPECT_EQ(f.Label7.caption(), "Number Of Long SMS's");
  EXPECT_EQ(f.Label5.caption(), "Total Number");
  EXPECT_EQ(f.Label6.caption(), " Of SMS Charged = ");
  // One loop checks all four read-only boxes, so the name is added to the failure text to tell
  // which one was enabled.
  for (const ui::TextBox* box : {&f.txt_mno, &f.txt_char_count, &f.txt_sms_count, &f.txt_LongSMSs}) {
    EXPECT_FALSE(box->enabled()) << box->name();
  }
  EXPECT_TRUE(f.txt_msg.enabled());
  EXPECT_TRUE(f.txt_msg.multiLine());
  EXPECT_TRUE(f.label_SMSIndex.font().bold);
  EXPECT_EQ(f.Frame2.container(), &f.Frame1);
  EXPECT_EQ(f.txt_LongSMSs.container(), &f.Frame2);
  EXPECT_EQ(f.label_Total_SMSs.container(), &f.Frame1);
  EXPECT_EQ(f.cmdContinueSMS.container(), nullptr);
}

// Controls that share a container do not overlap, and each fits inside its container and the form.
TEST_F(PreviewTest, LayoutKeepsControlsApartAndInside) {
  HandOver({"hello"});
  frmPreviewSMS& f = Preview();
  // The comparisons are strict, so controls that merely touch do not overlap: with lefts 0 and 10
  // and widths 10, 10 < 0 + 10 is false.
  const auto overlap = [](const ui::Geometry& a, const ui::Geometry& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
  };
  const auto& controls = f.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const ui::Control& a = *controls[i];
    const ui::Geometry& g = a.geometry();
    EXPECT_GT(g.width, 0) << a.name();
    EXPECT_GT(g.height, 0) << a.name();
    // Positions are relative to the container, so the limits come from it; a control with no
    // container is measured against the form.
    const int outerWidth = a.container() ? a.container()->geometry().width : f.width();
    const int outerHeight = a.container() ? a.container()->geometry().height : f.height();
    EXPECT_LE(g.left + g.width, outerWidth) << a.name();
    EXPECT_LE(g.top + g.height, outerHeight) << a.name();
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const ui::Control& b = *controls[j];
      // Controls in different containers have different origins, so comparing their positions
      // would mean nothing.
      if (a.container() != b.container()) continue;
      EXPECT_FALSE(overlap(g, b.geometry())) << a.name() << " and " << b.name();
    }
  }
  // The answer buttons sit below everything else.
  EXPECT_GE(f.cmdContinueSMS.geometry().top, f.Frame1.geometry().top + f.Frame1.geometry().height);
}

// 161 characters are one too many for a single SMS, so the first message counts 2 parts, and with
// 1 for "second" the total is 3. Previous is enabled after loading even though the first message
// is shown.
TEST_F(PreviewTest, LoadShowsTheFirstMessageAndItsCounts) {
  HandOver({std::string(161, 'a'), "second"});
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.CurrentIndex, 1);
  EXPECT_EQ(f.txt_msg.text(), std::string(161, 'a'));
  EXPECT_EQ(f.txt_mno.text(), "984500001");
  EXPECT_EQ(f.txt_char_count.text(), "161");
  EXPECT_EQ(f.txt_sms_count.text(), "2");
  EXPECT_EQ(f.PartCount, 2);
  EXPECT_EQ(f.txt_LongSMSs.text(), "1");
  EXPECT_EQ(f.label_SMSIndex.caption(), "1/2");
  EXPECT_EQ(f.label_Total_SMSs.caption(), "3");
  EXPECT_TRUE(f.cmdPrevious.enabled());
  EXPECT_TRUE(f.cmdNext.enabled());
}

// The empty text still counts as one SMS, so a count must not be derived by plain division, which
// would give 0.
TEST_F(PreviewTest, AnEmptyMessageCountsOneSmsAndNoCharacters) {
  HandOver({"", "x"});
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.txt_char_count.text(), "0");
  EXPECT_EQ(f.txt_sms_count.text(), "1");
  EXPECT_EQ(f.txt_LongSMSs.text(), "1");
}

// The total is what the send is charged: the sum of every message's own SMS count
// (100 -> 1, 200 -> 2, 500 -> 4).
TEST_F(PreviewTest, TotalSumsTheSmsCountsOfAllMessages) {
  // Adding up the lengths first would give 800 characters and 6 SMS, so the expected 7 proves that
  // each message is rounded up on its own.
  HandOverLengths({100, 200, 500});
  EXPECT_EQ(Preview().label_Total_SMSs.caption(), "7");
}

// Each accented text has 160 characters in 320 bytes and counts 1; 3061 characters are 20 * 153 +
// 1 and count 21, so the total is 23. Counting bytes would give 3 + 3 + 21 = 27.
TEST_F(PreviewTest, TotalCountsCharactersOfEveryMessage) {
  std::string accented;
  for (int i = 0; i < 160; ++i) accented += "\xC3\xA9";
  HandOver({accented, accented, std::string(3061, 'z')});
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.txt_char_count.text(), "160");
  EXPECT_EQ(f.label_Total_SMSs.caption(), "23");
}

TEST_F(PreviewTest, OneMessageDisablesBothButtons) {
  HandOver({"only"});
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.label_SMSIndex.caption(), "1/1");
  EXPECT_FALSE(f.cmdPrevious.enabled());
  EXPECT_FALSE(f.cmdNext.enabled());
  // Next is disabled here, so the click handler has to pass the focus on to the send button.
  f.txt_msg_Click();
  EXPECT_EQ(f.focused(), &f.cmdContinueSMS);
}

TEST_F(PreviewTest, NextAndPreviousStepThroughTheMessages) {
  HandOver({"one", "two", "three"});
  frmPreviewSMS& f = Preview();
  f.cmdNext.click();
  EXPECT_EQ(f.label_SMSIndex.caption(), "2/3");
  EXPECT_EQ(f.txt_msg.text(), "two");
  EXPECT_EQ(f.txt_mno.text(), "984500002");
  EXPECT_TRUE(f.cmdNext.enabled());
  EXPECT_TRUE(f.cmdPrevious.enabled());
  f.cmdNext.click();
  EXPECT_EQ(f.label_SMSIndex.caption(), "3/3");
  EXPECT_EQ(f.txt_msg.text(), "three");
  EXPECT_FALSE(f.cmdNext.enabled());
  f.cmdNext_Click();  // pressed again at the end (from code): stays, Previous stays enabled
  EXPECT_EQ(f.CurrentIndex, 3);
  EXPECT_TRUE(f.cmdPrevious.enabled());
  f.cmdPrevious.click();
  EXPECT_EQ(f.label_SMSIndex.caption(), "2/3");
  EXPECT_EQ(f.txt_msg.text(), "two");
  EXPECT_TRUE(f.cmdNext.enabled());
  f.cmdPrevious.click();
  EXPECT_EQ(f.label_SMSIndex.caption(), "1/3");
  // Arriving at the first message by stepping back disables Previous at once, unlike a fresh load,
  // which leaves it enabled.
  EXPECT_FALSE(f.cmdPrevious.enabled());
  EXPECT_TRUE(f.cmdNext.enabled());
  EXPECT_EQ(f.label_Total_SMSs.caption(), "3") << "the total does not change while stepping";
}

// After loading, Previous is enabled at message 1, and the first press changes no text but turns
// the button off. The ASSERT guards that starting state, without which the click would prove
// nothing.
TEST_F(PreviewTest, FirstPreviousAtTheFirstMessageOnlyDisablesIt) {
  HandOver({"one", "two", "three"});
  frmPreviewSMS& f = Preview();
  ASSERT_TRUE(f.cmdPrevious.enabled());
  f.cmdPrevious.click();
  EXPECT_EQ(f.CurrentIndex, 1);
  EXPECT_EQ(f.txt_msg.text(), "one");
  EXPECT_FALSE(f.cmdPrevious.enabled());
  EXPECT_TRUE(f.cmdNext.enabled());
}

TEST_F(PreviewTest, ClickingIntoTheMessageMovesTheFocusToNextWhileItIsEnabled) {
  HandOver({"one", "two"});
  frmPreviewSMS& f = Preview();
  f.txt_msg.click();
  EXPECT_EQ(f.focused(), &f.cmdNext);
  // Moving to the second of two messages disables Next, so the same click into the text now leads
  // to the send button.
  f.cmdNext.click();
  f.txt_msg.click();
  EXPECT_EQ(f.focused(), &f.cmdContinueSMS);
}

TEST_F(PreviewTest, TypedTextIsNotKeptAndTheHandOverStaysAsComposed) {
  HandOver({"one", "two"});
  frmPreviewSMS& f = Preview();
  f.txt_msg.selectAll();
  f.txt_msg.typeText("changed by the user");
  // "one" and the 19 typed characters both fit into one SMS, so 1 is the right count for either
  // text.
  EXPECT_EQ(f.txt_sms_count.text(), "1");
  // Stepping away and back refills the box from PreviewMessages, which discards what was typed.
  f.cmdNext.click();
  f.cmdPrevious.click();
  EXPECT_EQ(f.txt_msg.text(), "one");
  EXPECT_EQ(ctx_.state.PreviewMessages, (std::vector<std::string>{"", "one", "two"}));
}

// ---- Shown modally, as the engines do.

TEST_F(PreviewTest, SendSmsConfirmsAndUnloads) {
  HandOver({"one", "two"});
  // The handler must be registered before ShowPreview, because it runs while that call is showing
  // the form. Sending from the second message shows that the answer does not depend on the
  // position.
  ui_->onModal("frmPreviewSMS", [](ui::Form& form) {
    auto& f = dynamic_cast<frmPreviewSMS&>(form);
    f.cmdNext.click();
    f.cmdContinueSMS.click();
  });
  EXPECT_TRUE(ShowPreview(ctx_));
  EXPECT_TRUE(ctx_.state.PreviewConfirmed);
  EXPECT_EQ(ui_->modalForms(), (std::vector<std::string>{"frmPreviewSMS"}));
  EXPECT_FALSE(ctx_.isFormLoaded<frmPreviewSMS>());
}

TEST_F(PreviewTest, CancelAbandons) {
  HandOver({"one"});
  // A stale true must not survive, or an abandoned preview would look confirmed to a caller that
  // reads the flag.
  ctx_.state.PreviewConfirmed = true;  // left over from an earlier send
  ui_->onModal("frmPreviewSMS", [](ui::Form& form) { dynamic_cast<frmPreviewSMS&>(form).cmdCancel.click(); });
  EXPECT_FALSE(ShowPreview(ctx_));
  EXPECT_FALSE(ctx_.state.PreviewConfirmed);
}

TEST_F(PreviewTest, TheCloseBoxCountsAsCancel) {
  HandOver({"one", "two"});
  ui_->onModal("frmPreviewSMS", [](ui::Form& form) {
    dynamic_cast<frmPreviewSMS&>(form).cmdNext.click();
    // Closing the form presses neither answer button, so the result has to be false without any
    // click handler setting it.
    form.close();
  });
  EXPECT_FALSE(ShowPreview(ctx_));
  EXPECT_FALSE(ctx_.isFormLoaded<frmPreviewSMS>());
}

TEST_F(PreviewTest, EscapeCountsAsCancel) {
  HandOver({"one"});
  ui_->onModal("frmPreviewSMS", [](ui::Form& form) { form.pressKey(ui::kKeyEscape); });
  EXPECT_FALSE(ShowPreview(ctx_));
}

// The first preview is left at message 3, so a form or index kept between calls would show up in
// the second one as a wrong position or text.
TEST_F(PreviewTest, EveryPreviewStartsAfreshAtTheFirstMessage) {
  HandOver({"one", "two", "three"});
  ui_->onModal("frmPreviewSMS", [](ui::Form& form) {
    auto& f = dynamic_cast<frmPreviewSMS&>(form);
    f.cmdNext.click();
    f.cmdNext.click();
    f.cmdCancel.click();
  });
  EXPECT_FALSE(ShowPreview(ctx_));

  HandOver({"alpha", "beta"});
  std::string shownFirst;
  ui_->onModal("frmPreviewSMS", [&shownFirst](ui::Form& form) {
    auto& f = dynamic_cast<frmPreviewSMS&>(form);
    // The texts are copied out while the form is up, because ShowPreview unloads it before
    // returning.
    shownFirst = f.label_SMSIndex.caption() + " " + f.txt_msg.text();
    f.cmdContinueSMS.click();
  });
  EXPECT_TRUE(ShowPreview(ctx_));
  EXPECT_EQ(shownFirst, "1/2 alpha");
}

// Here even the placeholder element 0 is absent, so the form may not assume that the lists have at
// least one element. Both clicks must leave the text empty and stay within the lists.
TEST_F(PreviewTest, AnEmptyHandOverShowsNothingAndDoesNotFail) {
  ctx_.state.PreviewMessages.clear();
  ctx_.state.PreviewNumbers.clear();
  frmPreviewSMS& f = Preview();
  EXPECT_EQ(f.label_SMSIndex.caption(), "0/0");
  EXPECT_EQ(f.label_Total_SMSs.caption(), "0");
  EXPECT_FALSE(f.cmdNext.enabled());
  f.cmdNext.click();
  f.cmdPrevious.click();
  EXPECT_EQ(f.txt_msg.text(), "");
}

TEST_F(PreviewTest, MissingNumbersShowAsEmpty) {
  ctx_.state.PreviewMessages = {"", "one", "two"};
  // The number list ends at index 1 while the messages reach index 2, so stepping to "two" must
  // check the length of the numbers separately.
  ctx_.state.PreviewNumbers = {"", "111"};
  frmPreviewSMS& f = Preview();
  f.cmdNext.click();
  EXPECT_EQ(f.txt_mno.text(), "");
  EXPECT_EQ(f.txt_msg.text(), "two");
}

}  // namespace
}  // namespace vlrs
