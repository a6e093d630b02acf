#pragma once
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// Checks a user name and password against the gateway and, on success, keeps them in the state until
// Logout. Shown modally wherever a command needs a login; the caller then tests IsLoggedIn. Every
// successful login also switches the add-in menu to its logged-in state.
class frmLogin : public ui::Form {
 public:
  explicit frmLogin(Context& ctx);

  ui::Frame Frame1;
  ui::Label lblUserName;
  ui::TextBox txtUserName;
  ui::Label lblPasswd;
  ui::TextBox txtPasswd;
  ui::Frame Frame2;
  ui::Button cmdLogin;
  ui::Button cmdCancel;

  // Runs the login; after a reply-less attempt the user may edit the proxy settings, and the login
  // then runs once more with the same entries.
  void cmdLogin_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;

 private:
  enum class Outcome { Done, RetryAfterProxyForm };
  Outcome attemptLogin();

  Context& ctx_;
};

}  // namespace vlrs
