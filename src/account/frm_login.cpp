/*
 * Lays out the login dialog and runs login attempts against the gateway. The Login button loops
 * over attemptLogin, which checks the two boxes, posts the scrambled password and turns the reply
 * into state changes, a menu notification and a message box. An attempt that ends without any
 * message text can ask for the proxy form, after which the loop posts again. User name, password
 * and login flag are kept in the Context's state, so they outlast the form.
 */
#include "account/frm_login.h"

#include <string>

#include "account/frm_proxy_settings.h"
#include "account/handler_error.h"
#include "base/text.h"
#include "gateway/pages.h"
#include "gateway/password_scrambler.h"
#include "gateway/request_body.h"
#include "gateway/status_texts.h"
#include "gateway/url_encode.h"
#include "shell/context.h"
#include "shell/menu_state.h"

namespace vlrs {

namespace {

constexpr std::string_view kLoggedInText = "Logged in successfully";
constexpr std::string_view kNoResponseText =
    "No Response!!!\n"
    "Please Check Your Proxy Settings & Internet Connection!!!";
constexpr std::string_view kEditProxyQuestion = "\n\nDo You Want To Edit Proxy Settings?";

}  // namespace

frmLogin::frmLogin(Context& ctx)
    : ui::Form("frmLogin"),
      Frame1(*this, "Frame1"),
      lblUserName(*this, "lblUserName"),
      txtUserName(*this, "txtUserName"),
      lblPasswd(*this, "lblPasswd"),
      txtPasswd(*this, "txtPasswd"),
      Frame2(*this, "Frame2"),
      cmdLogin(*this, "cmdLogin"),
      cmdCancel(*this, "cmdCancel"),
      ctx_(ctx) {
  setCaption("Login");
  setWidth(4350);
  setHeight(2850);

  Frame1.setCaption("Login");
  Frame1.setGeometry({120, 60, 3975, 1335});
  // Positions inside a frame count from the frame's corner: txtUserName ends at 1440 + 2295 =
  // 3735, within the 3975 wide Frame1.
  for (ui::Control* c : {static_cast<ui::Control*>(&lblUserName), static_cast<ui::Control*>(&txtUserName),
                         static_cast<ui::Control*>(&lblPasswd), static_cast<ui::Control*>(&txtPasswd)}) {
    c->setContainer(&Frame1);
  }
  lblUserName.setCaption("User Name :");
  lblUserName.setGeometry({240, 375, 1095, 255});
  txtUserName.setGeometry({1440, 330, 2295, 315});
  lblPasswd.setCaption("Password   :");
  lblPasswd.setGeometry({240, 825, 1095, 255});
  txtPasswd.setGeometry({1440, 780, 2295, 315});
  txtPasswd.setPasswordChar('*');

  Frame2.setGeometry({120, 1440, 3975, 735});
  cmdLogin.setContainer(&Frame2);
  cmdLogin.setCaption("Login");
  cmdLogin.setGeometry({960, 240, 1095, 375});
  cmdLogin.setDefault(true);
  cmdCancel.setContainer(&Frame2);
  cmdCancel.setCaption("Cancel");
  cmdCancel.setGeometry({2160, 240, 1095, 375});

  // The boxes and buttons take 0 to 3, so Tab runs user name, password, Login, Cancel; frames and
  // labels follow with 4 to 7.
  int tab = 0;
  for (ui::Control* c : {static_cast<ui::Control*>(&txtUserName), static_cast<ui::Control*>(&txtPasswd),
                         static_cast<ui::Control*>(&cmdLogin), static_cast<ui::Control*>(&cmdCancel),
                         static_cast<ui::Control*>(&Frame1), static_cast<ui::Control*>(&lblUserName),
                         static_cast<ui::Control*>(&lblPasswd), static_cast<ui::Control*>(&Frame2)}) {
    c->setTabIndex(tab++);
  }

  cmdLogin.onClick = [this] { cmdLogin_Click(); };
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmLogin::Form_Load() {
  txtUserName.setFocus();
}

void frmLogin::cmdLogin_Click() {
  // Each pass reads the boxes again, and there is no limit on passes. How the proxy form was
  // closed is not looked at, so the login is posted again even after a Cancel there.
  while (attemptLogin() == Outcome::RetryAfterProxyForm) {
    ctx_.ui().showModal(ctx_.form<frmProxySettings>());
  }
}

frmLogin::Outcome frmLogin::attemptLogin() {
  ui::Ui& ui = ctx_.ui();
  const std::string user = Trim(txtUserName.text());
  if (user.empty()) {
    // A box holding only blanks counts as empty, and is cleared so that the user starts from the
    // beginning.
    txtUserName.setText("");
    txtUserName.setFocus();
    ui.info("Please enter user name");
    return Outcome::Done;
  }
  const std::string password = Trim(txtPasswd.text());
  if (password.empty()) {
    txtPasswd.setText("");
    txtPasswd.setFocus();
    ui.info("Please enter password");
    return Outcome::Done;
  }

  // Declared outside the try block because the message boxes come after it, once the pointer is
  // back to normal. A message still empty by then means there was nothing to tell from the reply.
  std::string message;
  int failedStatus = 0;
  bool loggedIn = false;
  try {
    RequestBody body;
    // Built anew for each attempt, so a retry scrambles the password again with the current time
    // and fresh random input.
    body.addEncoded("user", user)
        .add("passwd", UrlEncode(ScramblePassword(password, ctx_.clock().now(), ctx_.random())))
        .addResellerDomain(ctx_.state.ResellerDomain);
    ui.setPointer(ui::Pointer::Hourglass);
    // If this throws, the catch block takes over before the state is touched, so an earlier login
    // stays in force.
    const HttpReply answer = ctx_.http().post(kPageLoginCheck, body.text());
    const std::string& reply = answer.body;
    failedStatus = answer.failedStatus;

    // Every reply ends a previous login; only success starts a new one.
    GlobalState& s = ctx_.state;
    // Must be read before the flag is cleared below; the failure branch needs it to tell a lost
    // login from one that never was.
    const bool wasLoggedIn = s.IsLoggedIn;
    s.UserName.clear();
    s.Password.clear();
    s.IsLoggedIn = false;

    if (reply == kStatusSuccess) {
      message = kLoggedInText;
      s.UserName = user;
      s.Password = password;
      s.IsLoggedIn = true;
      loggedIn = true;
      // Comes after the state is filled, so whoever is notified already finds IsLoggedIn true and
      // the new user name.
      ctx_.notifyLogin(true);
    } else {
      // Only a change from logged in to logged out is notified; a failed first login leaves the
      // menu as it is.
      if (wasLoggedIn) ctx_.notifyLogin(false);
      if (auto text = StatusText(reply, RequestKind::Login)) {
        message = *text;
      } else {
        message = ReplyExcerpt(reply);
      }
      if (reply == kStatusInvalidUser) {
        txtUserName.setFocus();
        txtUserName.selectAll();
      } else if (reply == kStatusInvalidPassword) {
        txtPasswd.setFocus();
        txtPasswd.selectAll();
      }
    }
    ui.setPointer(ui::Pointer::Default);
  } catch (...) {
    const HandlerError e = CurrentHandlerError();
    // The hourglass has to go before the message box waits for the user. The form stays open with
    // its entries.
    ui.setPointer(ui::Pointer::Default);
    ui.critical(e.description);
    return Outcome::Done;
  }

  if (message.empty()) {
    const ui::Answer a =
        ui.messageBox(NoReplyText(kNoResponseText, failedStatus) + std::string(kEditProxyQuestion),
                      ui::Buttons::YesNo, ui::Icon::Information, ui::kMessageTitle);
    return a == ui::Answer::Yes ? Outcome::RetryAfterProxyForm : Outcome::Done;
  }
  ui.info(message);
  // Only a successful login closes the form; after a refusal the user can correct the entries and
  // try again.
  if (loggedIn) unload();
  return Outcome::Done;
}

void frmLogin::cmdCancel_Click() {
  unload();
}

}  // namespace vlrs
