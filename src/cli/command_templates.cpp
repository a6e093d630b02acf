/*
 * Lists, saves or deletes message templates by driving the send form. RunTemplates connects, adds
 * an empty workbook, hands over the login details and opens the form, then passes it to the helper
 * for the chosen action. The helpers judge the outcome by what was posted to the user messages
 * page and by its last reply, not by the state of the form alone.
 */
#include <string>

#include "cli/box_line.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/form_driver.h"
#include "cli/password_source.h"
#include "cli/send_run.h"
#include "cli/terminal.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "send/frm_send_sms.h"

namespace vlrs::cli {

namespace {

// Compared with the whole reply, so it must match to the last character.
constexpr std::string_view kDeletedReply = "Successfully Deleted!!!";
constexpr std::string_view kTemplateMarker = "|msg_text|";
constexpr std::string_view kSenderIdsMarker = "|SenderIDs_Data|";

int List(Session& session, frmSendSMS& form) {
  ConsoleUi& ui = session.ui();
  const std::string reply = session.http().lastReply(kPageUserMessages).value_or("");
  // Either marker is enough to accept the reply as a list. Without this test, a failed request
  // that left the combo empty would be reported as having no saved templates.
  if (reply.find(kTemplateMarker) == std::string::npos && reply.find(kSenderIdsMarker) == std::string::npos) {
    ui.warn("the gateway gave no template list");
    return kExitRefused;
  }
  const int count = form.combo_display_MsgNames.listCount();
  if (count == 0) ui.say("No saved templates.");
  for (int i = 0; i < count; ++i) {
    // Names and texts are matched by position; a name beyond the end of the texts is shown with an
    // empty one. The conditional yields a temporary string, which the reference keeps alive for
    // this pass of the loop.
    const std::string& text = static_cast<std::size_t>(i) < form.MessageTemplates.size()
                                  ? form.MessageTemplates[static_cast<std::size_t>(i)]
                                  : std::string();
    ui.say(form.combo_display_MsgNames.item(i) + ": " + OneLine(text));
  }
  std::string senders;
  for (const std::string& id : form.Combo_SenderID.items()) senders += (senders.empty() ? "" : ", ") + id;
  ui.say("Sender IDs: " +
         (senders.empty() ? std::string("none (the default ") + form.Combo_SenderID.text() + ")" : senders));
  return kExitSuccess;
}

// Needs a message or a message file; the file wins if both are given. Text and name are checked as
// UTF-8 before the form is touched.
int Save(Session& session, frmSendSMS& form, const TemplatesOptions& o) {
  const std::string text =
      o.messageFile ? ReadTextFile("the message file", o.messageFile->string()) : *o.message;
  RequireUtf8("the template text", text);
  RequireUtf8("the template name", o.name);
  FormDriver driver(session.ui());
  if (!form.chkBox_SaveMsg.checked()) driver.tick(form.chkBox_SaveMsg, "save");
  driver.type(form.txtMsg, text, o.messageFile ? "--message-file" : "--message");
  driver.type(form.txt_MsgName, o.name, "NAME");
  // The count shows whether the click sent anything. If it is 1 before and 1 after, the form made
  // no request, and the last reply would still be that of an earlier one.
  const int before = session.http().postCount(kPageUserMessages);
  form.SaveMsgText.click();
  if (session.http().postCount(kPageUserMessages) == before) return kExitRefused;
  // The gateway's own text was shown; an empty reply or a status code is no saved template.
  const std::string reply = session.http().lastReply(kPageUserMessages).value_or("");
  if (reply.empty() || StatusText(reply, RequestKind::Send)) return kExitRefused;
  return kExitSuccess;
}

int Delete(Session& session, frmSendSMS& form, const TemplatesOptions& o) {
  // An unknown name ends here as an error, before anything is chosen or sent.
  if (form.combo_display_MsgNames.find(o.name) < 0) throw CliError("there is no template named " + o.name);
  FormDriver driver(session.ui());
  driver.choose(form.combo_display_MsgNames, o.name, "NAME");
  const int before = session.http().postCount(kPageUserMessages);
  form.btn_DeleteMsg.click();
  // With no new post the last reply is an older one and says nothing about this deletion.
  if (session.http().postCount(kPageUserMessages) == before) {
    session.ui().warn("the template was not deleted");
    return kExitRefused;
  }
  // A missing reply is an empty optional, which compares unequal to the text and so counts as
  // refused.
  return session.http().lastReply(kPageUserMessages) == kDeletedReply ? kExitSuccess : kExitRefused;
}

}  // namespace

int RunTemplates(const Invocation& inv, const SessionSetup& setup) {
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  // The templates live on the send form, which opens on a workbook: an empty one will do.
  session.app().newWorkbook(1);
  // Set before the form is opened, so that a login needed while opening it finds its answers.
  session.answerLogins(inv.account.user, password);
  frmSendSMS* opened = OpenSendForm(session);
  if (opened == nullptr) return kExitRefused;
  frmSendSMS& form = *opened;
  switch (inv.templates.action) {
    case TemplatesAction::List:
      return List(session, form);
    case TemplatesAction::Save:
      return Save(session, form, inv.templates);
    case TemplatesAction::Delete:
      return Delete(session, form, inv.templates);
  }
  // Reached only if the action holds a value outside the three cases.
  return kExitRefused;
}

}  // namespace vlrs::cli
