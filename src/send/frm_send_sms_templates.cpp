/*
 * Loads, applies, saves and deletes the account's message templates, and fills in its sender IDs.
 * The entries of combo_display_MsgNames and the texts in MessageTemplates are matched by index
 * alone, so whatever adds to or removes from one must do the same to the other. The handlers that
 * talk to the gateway first make sure someone is logged in, then post to the user-messages page
 * and change the lists.
 */
#include <exception>

#include "account/frm_login.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "send/frm_send_sms.h"
#include "send/send_texts.h"
#include "send/template_reply.h"
#include "send/template_requests.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kDeletedReply = "Successfully Deleted!!!";

// Save and delete show the gateway's reply as it stands; no reply at all gets the connection hint.
std::string ReplyText(const HttpReply& reply) {
  return reply.body.empty() ? NoReplyText(kCheckConnectionText, reply.failedStatus)
                            : ReplyExcerpt(reply.body);
}

}  // namespace

// Appends to the combos, MessageTemplates and SenderIdList without clearing them. If the request
// throws, the error is reported and parsing goes on with an empty reply.
void frmSendSMS::LoadTemplatesAndSenderIds() {
  std::string reply;
  try {
    reply = ctx_.http().HttpPost(kPageUserMessages, TemplateLoadBody(ctx_));
  } catch (const std::exception& e) {
    ReportError(e);
  }
  const TemplateReply loaded = ParseTemplateReply(reply);
  for (const SavedTemplate& t : loaded.templates) {
    combo_display_MsgNames.addItem(t.name);
    MessageTemplates.push_back(t.text);
  }
  for (const std::string& id : loaded.senderIds) {
    Combo_SenderID.addItem(id);
    SenderIdList += ',';
    SenderIdList += id;
  }
  // With a single ID there is nothing to choose: the combo keeps "VuzaDOZ" and stays out of view.
  if (loaded.senderIds.size() >= 2) {
    Combo_SenderID.setVisible(true);
    Label10.setVisible(true);
    senderID_Frame.setVisible(true);
    cmd_GetSenderIDs.setVisible(false);
  }
  btn_getTemplates.setVisible(false);
  cmd_GetSenderIDs.setVisible(false);
}

void frmSendSMS::btn_getTemplates_Click() {
  try {
    if (!EnsureLoggedIn()) return;
    // An empty name list is the sign that no templates have been loaded; checking it keeps listed
    // templates from being added twice.
    if (combo_display_MsgNames.listCount() == 0) LoadTemplatesAndSenderIds();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// One request brings both templates and sender IDs, so this button shares the other's handler.
void frmSendSMS::cmd_GetSenderIDs_Click() {
  btn_getTemplates_Click();
}

void frmSendSMS::combo_display_MsgNames_Click() {
  const int index = combo_display_MsgNames.listIndex();
  // The index is negative when the combo's text is typed rather than picked; the message is then
  // left alone.
  if (index >= 0 && static_cast<std::size_t>(index) < MessageTemplates.size()) {
    txtMsg.setText(MessageTemplates[static_cast<std::size_t>(index)]);
  }
  btn_DeleteMsg.setVisible(true);
}

// The name box and save button are visible only while the box is checked. After unchecking, the
// button that fetches templates returns only if none are listed yet.
void frmSendSMS::chkBox_SaveMsg_Click() {
  if (chkBox_SaveMsg.checked()) {
    txt_MsgName.setVisible(true);
    // The placeholder counts as no name: SaveMsgText_Click refuses it and a click into the box
    // clears it.
    txt_MsgName.setText(std::string(kMsgNamePlaceholder));
    SaveMsgText.setVisible(true);
    btn_getTemplates.setVisible(false);
    btn_DeleteMsg.setVisible(false);
  } else {
    txt_MsgName.setVisible(false);
    SaveMsgText.setVisible(false);
    if (combo_display_MsgNames.listCount() == 0) {
      btn_getTemplates.setVisible(true);
      btn_getTemplates.move(kGetTemplatesLeft, kGetTemplatesTop);
    }
  }
}

void frmSendSMS::txt_MsgName_Click() {
  // Only the placeholder is cleared, so a name already typed survives a click.
  if (txt_MsgName.text() == kMsgNamePlaceholder) txt_MsgName.setText("");
}

void frmSendSMS::SaveMsgText_Click() {
  try {
    if (txtMsg.text().empty()) {
      ctx_.ui().info("There is no SMS message found!!!");
      return;
    }
    if (txt_MsgName.text().empty() || txt_MsgName.text() == kMsgNamePlaceholder) {
      ctx_.ui().info("Please Provide Msg Name!!!");
      txt_MsgName.setFocus();
      return;
    }
    // The login form appears only when a credential is missing; the login state checked afterwards
    // decides whether the save goes on.
    if (ctx_.state.UserName.empty() || ctx_.state.Password.empty()) {
      ctx_.ui().showModal(ctx_.form<frmLogin>());
    }
    if (!ctx_.state.IsLoggedIn) return;

    const std::string message = txtMsg.text();
    const std::string name = txt_MsgName.text();
    const HttpReply reply = ctx_.http().post(kPageUserMessages, TemplateSaveBody(ctx_, message, name));
    ctx_.ui().info(ReplyText(reply));

    // Kept in this form's lists whatever the gateway said.
    txt_MsgName.setVisible(false);
    SaveMsgText.setVisible(false);
    // Text and name are added together to keep the two lists aligned.
    MessageTemplates.push_back(message);
    combo_display_MsgNames.addItem(name);
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

void frmSendSMS::btn_DeleteMsg_Click() {
  try {
    // This is the combo's text, so it may be typed by hand; the gateway is asked to delete exactly
    // this name.
    const std::string name = combo_display_MsgNames.text();
    if (name.empty()) {
      ctx_.ui().info("Please Select Message Name!!!");
      return;
    }
    const ui::Answer answer = ctx_.ui().messageBox("Do You Really Want To Delete '" + name + "'",
                                                   ui::Buttons::YesNo, ui::Icon::Critical, ui::kMessageTitle);
    if (answer != ui::Answer::Yes) return;
    if (ctx_.state.UserName.empty() || ctx_.state.Password.empty()) {
      ctx_.ui().showModal(ctx_.form<frmLogin>());
    }
    if (!ctx_.state.IsLoggedIn) return;

    const HttpReply reply = ctx_.http().post(kPageUserMessages, TemplateDeleteBody(ctx_, name));
    // The lists change only when the whole body equals the success text; any other reply is just
    // shown to the user.
    if (reply.body == kDeletedReply) {
      // A typed name that matches no entry leaves both lists as they are.
      const int index = combo_display_MsgNames.listIndex();
      // The index is read before removeItem, because the same position is needed afterwards to
      // erase the matching text.
      if (index >= 0) {
        combo_display_MsgNames.removeItem(index);
        if (static_cast<std::size_t>(index) < MessageTemplates.size()) {
          MessageTemplates.erase(MessageTemplates.begin() + index);
        }
      }
    }
    ctx_.ui().info(ReplyText(reply));
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

}  // namespace vlrs
