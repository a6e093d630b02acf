/*
 * Drives the send form's saved templates and sender IDs against a scripted gateway and a headless
 * screen. Creating the form while logged in already posts a load request, so a reply meant for
 * loading must be queued before the form is made, and a reply for saving or deleting after it. The
 * form keeps template names in a combo box and their texts in MessageTemplates, matched by
 * position, and the tests check that saving and deleting change both together. Message box answers
 * and login behaviour are likewise scripted before the click that needs them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/status_texts.h"
#include "send_form_fixture.h"

namespace vlrs::testing {
namespace {

using Names = std::vector<std::string>;

// Many tests rely on the order here: "Hello" is at index 0 and "Bye" at index 1 once loaded.
constexpr std::string_view kExampleReply =
    "Hello|msg_name|Dear #B#, your order is "
    "ready|msg_text|Bye|msg_name|Thanks|msg_text||SenderIDs_Data|ALPHA|sid|"
    "BETA|sid|";

class TemplatesTest : public SendFormTest {
 protected:
  // The reply has to be queued first, because creating the form consumes it.
  frmSendSMS& formWithTemplates() {
    http->queueReply(kTemplatePage, std::string(kExampleReply));
    return form();
  }
  // Needs at least one recorded request, and the reference is good only until the next post, which
  // may move the stored requests.
  const ScriptedHttp::Request& lastRequest() const { return http->requests.back(); }
  // Returns the value of the first field with this name, still URL-encoded, or a marker text that
  // makes a failed comparison easy to read.
  std::string field(const std::string& name) const {
    for (const auto& f : BodyFields(lastRequest().body)) {
      if (f.first == name) return f.second;
    }
    return "<missing>";
  }
};

TEST_F(TemplatesTest, ExampleReplyGivesTwoTemplatesAndTwoSenderIds) {
  frmSendSMS& f = formWithTemplates();
  EXPECT_EQ(f.combo_display_MsgNames.items(), (Names{"Hello", "Bye"}));
  EXPECT_EQ(f.MessageTemplates, (Names{"Dear #B#, your order is ready", "Thanks"}));
  EXPECT_EQ(f.Combo_SenderID.items(), (Names{"ALPHA", "BETA"}));
  // Each ID is preceded by a comma, the first one included, so the list text starts with a comma.
  EXPECT_EQ(f.SenderIdList, ",ALPHA,BETA");
  // Two IDs give the user a choice, so the frame is shown; with a single ID it stays hidden.
  EXPECT_TRUE(f.senderID_Frame.visible());
  EXPECT_TRUE(f.Label10.visible());
  EXPECT_TRUE(f.Combo_SenderID.visible());
  EXPECT_FALSE(f.cmd_GetSenderIDs.visible());
  EXPECT_FALSE(f.btn_getTemplates.visible());
  EXPECT_EQ(f.Combo_SenderID.text(), "VuzaDOZ");
  EXPECT_TRUE(ui->boxes().empty());
}

// The one ID is still put in the combo box and the list text, so only the display differs from the
// case with two.
TEST_F(TemplatesTest, ASingleSenderIdKeepsTheFrameHidden) {
  http->queueReply(kTemplatePage, "|SenderIDs_Data|ALPHA|sid|");
  frmSendSMS& f = form();
  EXPECT_EQ(f.Combo_SenderID.items(), Names{"ALPHA"});
  EXPECT_EQ(f.SenderIdList, ",ALPHA");
  EXPECT_FALSE(f.senderID_Frame.visible());
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 0);
  EXPECT_TRUE(f.MessageTemplates.empty());
  EXPECT_EQ(f.Combo_SenderID.text(), "VuzaDOZ");
}

// While loading, a bare status code is read as a reply without records: no message box appears,
// and neither fetch button is offered.
TEST_F(TemplatesTest, AStatusReplyLoadsAndShowsNothing) {
  http->queueReply(kTemplatePage, "002");
  frmSendSMS& f = form();
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 0);
  EXPECT_EQ(f.Combo_SenderID.listCount(), 0);
  EXPECT_EQ(f.SenderIdList, "");
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_FALSE(f.btn_getTemplates.visible());
  EXPECT_FALSE(f.cmd_GetSenderIDs.visible());
}

TEST_F(TemplatesTest, ChoosingATemplateLoadsItsText) {
  frmSendSMS& f = formWithTemplates();
  // Selecting by index is enough to run the form's handler, which copies the text at the same
  // position into the message box.
  f.combo_display_MsgNames.setListIndex(1);
  EXPECT_EQ(f.txtMsg.text(), "Thanks");
  EXPECT_TRUE(f.btn_DeleteMsg.visible());
  f.combo_display_MsgNames.setListIndex(0);
  EXPECT_EQ(f.txtMsg.text(), "Dear #B#, your order is ready");
}

TEST_F(TemplatesTest, SaveMsgSwapsTheButtons) {
  frmSendSMS& f = formWithTemplates();
  f.combo_display_MsgNames.setListIndex(0);
  // Makes sure the delete button was showing, so that finding it hidden later proves the check box
  // did it.
  ASSERT_TRUE(f.btn_DeleteMsg.visible());
  f.chkBox_SaveMsg.setValue(1);
  EXPECT_TRUE(f.txt_MsgName.visible());
  EXPECT_EQ(f.txt_MsgName.text(), "Enter Msg Name");
  EXPECT_TRUE(f.SaveMsgText.visible());
  EXPECT_FALSE(f.btn_getTemplates.visible());
  EXPECT_FALSE(f.btn_DeleteMsg.visible());
  f.chkBox_SaveMsg.setValue(0);
  EXPECT_FALSE(f.txt_MsgName.visible());
  EXPECT_FALSE(f.SaveMsgText.visible());
  // Templates are loaded, so fetching them is not offered.
  EXPECT_FALSE(f.btn_getTemplates.visible());
}

// The fixture's default empty reply leaves the template list empty, so unchecking the box brings
// up the fetch button that stays hidden when templates are loaded.
TEST_F(TemplatesTest, UncheckingSaveMsgWithoutTemplatesOffersFetching) {
  frmSendSMS& f = form();
  ASSERT_TRUE(f.chkBox_SaveMsg.checked());
  f.chkBox_SaveMsg.setValue(0);
  EXPECT_TRUE(f.btn_getTemplates.visible());
  EXPECT_EQ(f.btn_getTemplates.geometry().left, 2760);
  EXPECT_EQ(f.btn_getTemplates.geometry().top, 1380);
}

// A click clears the box while it holds "Enter Msg Name"; a name the user typed survives it.
TEST_F(TemplatesTest, NameBoxClickEmptiesOnlyThePlaceholder) {
  frmSendSMS& f = form();
  f.txt_MsgName.click();
  EXPECT_EQ(f.txt_MsgName.text(), "");
  f.txt_MsgName.setText("Reminder");
  f.txt_MsgName.click();
  EXPECT_EQ(f.txt_MsgName.text(), "Reminder");
}

TEST_F(TemplatesTest, SaveRefusesMissingMessageOrName) {
  frmSendSMS& f = form();
  // Counted after the form was created, since loading has already posted; the later comparison
  // then covers the three refused saves alone.
  const std::size_t before = http->requests.size();
  // Message and name are both missing at this point, and the message is reported first.
  f.SaveMsgText_Click();
  EXPECT_EQ(ui->lastBox().text, "There is no SMS message found!!!");

  f.txtMsg.setText("Dear #B#");
  f.SaveMsgText_Click();  // the name box still shows "Enter Msg Name"
  EXPECT_EQ(ui->lastBox().text, "Please Provide Msg Name!!!");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(f.txt_MsgName.hasFocus());

  f.txt_MsgName.setText("");
  f.SaveMsgText_Click();
  EXPECT_EQ(ui->lastBox().text, "Please Provide Msg Name!!!");
  EXPECT_EQ(http->requests.size(), before);
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 0);
}

TEST_F(TemplatesTest, SavePostsTheTemplateAndKeepsIt) {
  frmSendSMS& f = form();
  // Queued after the form exists; any earlier and the load request would have taken this reply.
  http->queueReply(kTemplatePage, "Message Saved Successfully");
  f.txtMsg.setText("Dear #B#, pay #C#");
  f.txt_MsgName.setText("Dues");
  f.SaveMsgText.click();
  EXPECT_EQ(lastRequest().page, kTemplatePage);
  EXPECT_EQ(
      lastRequest().body.rfind("SaveMsg=Dear+%23B%23%2C+pay+%23C%23&MsgName=Dues&user=alice&passwd=", 0), 0u);
  EXPECT_EQ(field("ver"), "1.0");
  EXPECT_EQ(ui->lastBox().text, "Message Saved Successfully");
  EXPECT_FALSE(f.txt_MsgName.visible());
  EXPECT_FALSE(f.SaveMsgText.visible());
  // The new template is added locally to both lists, without a second load from the gateway.
  EXPECT_EQ(f.combo_display_MsgNames.items(), Names{"Dues"});
  EXPECT_EQ(f.MessageTemplates, Names{"Dear #B#, pay #C#"});
}

TEST_F(TemplatesTest, SaveShowsAnyReplyAndKeepsTheTemplateAnyway) {
  frmSendSMS& f = form();
  // The reply is shown as it came, and its content does not decide whether the template is kept.
  http->queueReply(kTemplatePage, "002");
  f.txtMsg.setText("x");
  f.txt_MsgName.setText("n1");
  f.SaveMsgText_Click();
  EXPECT_EQ(ui->lastBox().text, "002");
  // No reply at all: the connection hint.
  f.txt_MsgName.setText("n2");
  // The queue is used up, so the page's default empty reply is returned and the connection text
  // appears in its place; "n2" is added all the same.
  f.SaveMsgText_Click();
  EXPECT_EQ(ui->lastBox().text, kCheckConnectionText);
  EXPECT_EQ(f.combo_display_MsgNames.items(), (Names{"n1", "n2"}));
}

TEST_F(TemplatesTest, SaveWithoutCredentialsAsksForALoginAndStopsWhenRefused) {
  frmSendSMS& f = form();
  // An empty user name is enough to require a login, even though the password is still set.
  ctx.state.UserName.clear();
  ctx.state.IsLoggedIn = false;
  ui->clearBoxes();
  const std::size_t before = http->requests.size();
  f.txtMsg.setText("x");
  f.txt_MsgName.setText("n");
  f.SaveMsgText_Click();
  // No action is scripted for the login form, so it closes with the credentials unchanged; the
  // save then ends without a request or a message box.
  EXPECT_EQ(ui->modalForms().back(), "frmLogin");
  EXPECT_EQ(http->requests.size(), before);
  EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(TemplatesTest, DeleteAsksAndRemovesOnlyOnSuccess) {
  frmSendSMS& f = formWithTemplates();
  f.combo_display_MsgNames.setListIndex(0);
  const std::size_t before = http->requests.size();

  // Answers are queued before the click because the question is asked and answered within it. "No"
  // must end the deletion before anything is posted.
  ui->queueAnswer(ui::Answer::No);
  f.btn_DeleteMsg.click();
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Do You Really Want To Delete 'Hello'");
  EXPECT_EQ(ui->lastBox().buttons, ui::Buttons::YesNo);
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(http->requests.size(), before);

  ui->queueAnswer(ui::Answer::Yes);
  // Any text other than the success message leaves the template in place, although the request was
  // sent and its reply shown.
  http->queueReply(kTemplatePage, "Could not delete");
  f.btn_DeleteMsg.click();
  EXPECT_EQ(ui->lastBox().text, "Could not delete");
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 2);
  EXPECT_EQ(lastRequest().body.rfind("MsgName=Hello&delete=Y&user=alice&passwd=", 0), 0u);

  ui->queueAnswer(ui::Answer::Yes);
  http->queueReply(kTemplatePage, "Successfully Deleted!!!");
  f.btn_DeleteMsg.click();
  EXPECT_EQ(ui->lastBox().text, "Successfully Deleted!!!");
  // The name and its text have to go together; removing one alone would pair "Bye" with the text
  // of "Hello".
  EXPECT_EQ(f.combo_display_MsgNames.items(), Names{"Bye"});
  EXPECT_EQ(f.MessageTemplates, Names{"Thanks"});

  // The remaining template is still found by its position.
  f.combo_display_MsgNames.setListIndex(0);
  EXPECT_EQ(f.txtMsg.text(), "Thanks");
}

TEST_F(TemplatesTest, DeleteWithoutNameIsRefused) {
  frmSendSMS& f = formWithTemplates();
  f.combo_display_MsgNames.setText("");
  f.btn_DeleteMsg_Click();
  EXPECT_EQ(ui->lastBox().text, "Please Select Message Name!!!");
  // A single box means the refusal came before the confirmation question.
  EXPECT_EQ(ui->boxes().size(), 1u);
}

// The gateway reports success for "Other", but no loaded template has that name, so there is
// nothing to remove from either list.
TEST_F(TemplatesTest, DeletingATypedUnknownNameKeepsTheLists) {
  frmSendSMS& f = formWithTemplates();
  f.combo_display_MsgNames.setText("Other");
  ui->queueAnswer(ui::Answer::Yes);
  http->queueReply(kTemplatePage, "Successfully Deleted!!!");
  f.btn_DeleteMsg_Click();
  EXPECT_EQ(f.combo_display_MsgNames.items(), (Names{"Hello", "Bye"}));
  EXPECT_EQ(f.MessageTemplates.size(), 2u);
}

TEST_F(TemplatesTest, DisplaySavedMessagesFetchesOnlyWhileTheListIsEmpty) {
  ctx.state.UserName.clear();
  ctx.state.Password.clear();
  ctx.state.IsLoggedIn = false;
  frmSendSMS& f = form();
  // Without credentials, creating the form posts nothing, so the request counts below start from
  // zero.
  EXPECT_TRUE(http->requests.empty());

  // Still nobody logged in: the login is asked for and nothing is fetched.
  f.btn_getTemplates.click();
  EXPECT_TRUE(http->requests.empty());

  // Runs when the login form is shown and fills in the credentials, which lets the same click
  // carry on and fetch.
  ui->onModal("frmLogin", [this](ui::Form&) {
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
  });
  http->queueReply(kTemplatePage, std::string(kExampleReply));
  f.btn_getTemplates.click();
  // One request fills both the templates and the sender IDs.
  ASSERT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(http->requests[0].body.rfind("getMsg=Yes&user=alice&passwd=", 0), 0u);
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 2);
  EXPECT_FALSE(f.btn_getTemplates.visible());

  // The sender IDs are already there, so asking for them again posts nothing and does not append
  // them to the list a second time.
  f.cmd_GetSenderIDs_Click();
  EXPECT_EQ(http->requests.size(), 1u);
  EXPECT_EQ(f.SenderIdList, ",ALPHA,BETA");
}

}  // namespace
}  // namespace vlrs::testing
