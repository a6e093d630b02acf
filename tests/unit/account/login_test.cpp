/*
 * Drives the login form through its controls and checks what it sends, shows and stores. A click
 * first refuses blank entries, then builds the request and sends it, and the reply decides the
 * message, the focus and the login state. When no reply comes, the user may open the proxy form,
 * after which the same request is tried once more. Replies and answers are queued before the
 * click, because the whole exchange runs inside that one call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "account_fixture.h"
#include "ui/form.h"

namespace vlrs {
namespace {

using testing::AccountTest;
using Box = ui::HeadlessUi::Box;

// Compared in full for the first question and again after the retry, as both must show the same
// text.
constexpr const char* kNoResponseQuestion =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!\n\nDo You Want To Edit Proxy "
    "Settings?";

class LoginTest : public AccountTest {
 protected:
  // The context hands back the loaded form if there is one, so a loop gets the same form again
  // until it has been unloaded and collected.
  frmLogin& login(const std::string& user, const std::string& password) {
    frmLogin& f = ctx_.form<frmLogin>();
    f.txtUserName.setText(user);
    f.txtPasswd.setText(password);
    return f;
  }
};

TEST_F(LoginTest, FormHasItsControlsInTabOrderWithLoginAsDefaultAndMaskedPassword) {
  frmLogin& f = ctx_.form<frmLogin>();
  EXPECT_EQ(f.caption(), "Login");
  EXPECT_EQ(f.Frame1.caption(), "Login");
  EXPECT_EQ(f.lblUserName.caption(), "User Name :");
  EXPECT_EQ(f.lblPasswd.caption(), "Password   :");
  EXPECT_EQ(f.cmdLogin.caption(), "Login");
  EXPECT_EQ(f.cmdCancel.caption(), "Cancel");
  EXPECT_TRUE(f.cmdLogin.isDefault());
  EXPECT_EQ(f.txtPasswd.passwordChar(), '*');
  EXPECT_EQ(f.txtUserName.text(), "");
  EXPECT_EQ(f.txtPasswd.text(), "");
  // The casts bring labels and text boxes to their common base, which the braced list needs to
  // have a single type.
  for (const ui::Control* c :
       {static_cast<ui::Control*>(&f.lblUserName), static_cast<ui::Control*>(&f.txtUserName),
        static_cast<ui::Control*>(&f.lblPasswd), static_cast<ui::Control*>(&f.txtPasswd)}) {
    EXPECT_EQ(c->container(), &f.Frame1) << c->name();
  }
  EXPECT_EQ(f.cmdLogin.container(), &f.Frame2);
  EXPECT_EQ(f.cmdCancel.container(), &f.Frame2);
  // The two boxes come first in the tab order, user name before password.
  for (const ui::Control* c : f.controls()) {
    if (c != &f.txtUserName) {
      EXPECT_GT(c->tabIndex(), f.txtUserName.tabIndex()) << c->name();
    }
    if (c != &f.txtUserName && c != &f.txtPasswd) {
      EXPECT_GT(c->tabIndex(), f.txtPasswd.tabIndex()) << c->name();
    }
  }
}

TEST_F(LoginTest, BlankEntriesAreRefusedWithoutARequest) {
  struct Case {
    const char* user;
    const char* password;
    const char* message;
    bool userBoxFocused;
  };
  // Spaces alone count as blank. The user name is checked first and the password only when the
  // name is filled in.
  for (const Case& c : {Case{"   ", "secret", "Please enter user name", true},
                        Case{"", "secret", "Please enter user name", true},
                        Case{"bob", "  ", "Please enter password", false}}) {
    SCOPED_TRACE(c.message);
    frmLogin& f = login(c.user, c.password);
    f.cmdLogin_Click();
    EXPECT_TRUE(http_->requests().empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, c.message);
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
    // The refused box is emptied, so the spaces typed there disappear, and it takes the focus for
    // the next entry.
    ui::TextBox& refused = c.userBoxFocused ? f.txtUserName : f.txtPasswd;
    EXPECT_EQ(refused.text(), "");
    EXPECT_TRUE(refused.hasFocus());
    EXPECT_TRUE(f.isLoaded());
    ui_->clearBoxes();
  }
}

TEST_F(LoginTest, RequestCarriesTrimmedEncodedNameScrambledPasswordAndResellerDomain) {
  http_->queueReply("000");
  login("  bob smith&co ", " abc ").cmdLogin_Click();
  ASSERT_EQ(http_->requests().size(), 1u);
  EXPECT_EQ(http_->lastRequest().target, "SMS_Excel/LoginCheck.asp");
  // abc at the fixed time with the insertion before the second character: codes 112 13 112 112 2.
  EXPECT_EQ(http_->lastRequest().body,
            "user=bob+smith%26co&passwd=p%0Dpp%02&ResellerDomain=sms%2Eexample%2Ecom");
  // Exactly two changes: the hourglass is set once and taken back once.
  EXPECT_EQ(ui_->pointerHistory(), (std::vector<ui::Pointer>{ui::Pointer::Hourglass, ui::Pointer::Default}));
  // The entries as kept, trimmed.
  EXPECT_EQ(ctx_.state.UserName, "bob smith&co");
  EXPECT_EQ(ctx_.state.Password, "abc");
}

TEST_F(LoginTest, EnterPressesLogin) {
  http_->queueReply("000");
  // Goes through the form's default button, so it also proves that Enter reaches the same handler
  // as a click.
  login("bob", "abc").pressKey(ui::kKeyEnter);
  EXPECT_EQ(http_->requests().size(), 1u);
  EXPECT_TRUE(ctx_.state.IsLoggedIn);
}

TEST_F(LoginTest, EveryReplyHasItsMessageAndOnlySuccessLogsIn) {
  enum class Focus { None, User, Password };
  struct Case {
    const char* reply;
    const char* message;
    bool loggedIn;
    Focus selected;
  };
  // Replies are matched as a whole. "000" with a line break after it is no success and, like any
  // unknown reply, is shown word for word.
  const Case cases[] = {
      {"000", "Logged in successfully", true, Focus::None},
      {"001", "No Balance. Please buy SMS credits from DOZ_Izazureduru", false, Focus::None},
      {"002", "Invalid User Name", false, Focus::User},
      {"003", "Invalid Password", false, Focus::Password},
      {"0110", "Your account has been blocked", false, Focus::None},
      {"<ERROR>", "Error occured while Logging to DOZ_Izazureduru", false, Focus::None},
      {"005", "005", false, Focus::None},
      {"000\r\n", "000\r\n", false, Focus::None},
      {"Service down for maintenance", "Service down for maintenance", false, Focus::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // Only the flag is reset between the cases, not the stored name and password. As the success
    // comes first, the "001" case also shows that a failure clears what the success stored.
    ctx_.state.IsLoggedIn = false;
    ui_->clearBoxes();
    http_->queueReply(c.reply);
    frmLogin& f = login("bob", "abc");
    f.cmdLogin_Click();

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, c.message);
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
    EXPECT_EQ(ctx_.state.IsLoggedIn, c.loggedIn);
    EXPECT_EQ(ctx_.state.UserName, c.loggedIn ? "bob" : "");
    EXPECT_EQ(ctx_.state.Password, c.loggedIn ? "abc" : "");
    // A success closes the form; every other reply leaves it open for another try.
    EXPECT_EQ(f.isLoaded(), !c.loggedIn);
    if (c.selected == Focus::User) {
      EXPECT_TRUE(f.txtUserName.hasFocus());
      // The whole entry is selected, so typing replaces it.
      EXPECT_EQ(f.txtUserName.selText(), "bob");
    }
    if (c.selected == Focus::Password) {
      EXPECT_TRUE(f.txtPasswd.hasFocus());
      EXPECT_EQ(f.txtPasswd.selText(), "abc");
    }
    EXPECT_EQ(ui_->pointer(), ui::Pointer::Default);
    // Drops the form closed by a success, so that the next turn gets a new one. The reference f
    // must not be used after this.
    ctx_.collectUnloadedForms();
  }
}

TEST_F(LoginTest, FailedAttemptLogsOutAPreviousLogin) {
  ctx_.state.UserName = "alice";
  ctx_.state.Password = "pw";
  ctx_.state.IsLoggedIn = true;
  http_->queueReply("003");
  // The attempt fails with someone already logged in. The old name and password are cleared too
  // and are not kept as a fallback.
  login("alice", "wrong").cmdLogin_Click();
  EXPECT_FALSE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(ctx_.state.UserName, "");
  EXPECT_EQ(ctx_.state.Password, "");
}

TEST_F(LoginTest, NoReplyAsksAboutTheProxyAndNoEndsIt) {
  login("bob", "abc").cmdLogin_Click();  // the script is empty: no reply
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, kNoResponseQuestion);
  EXPECT_EQ(boxes()[0].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  // Answering No must not cause a second request.
  EXPECT_EQ(http_->requests().size(), 1u);
  EXPECT_TRUE(ui_->modalForms().empty());
  EXPECT_FALSE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(ui_->pointer(), ui::Pointer::Default);
}

TEST_F(LoginTest, YesThenCancelOnTheProxyFormRetriesOnceWithTheSameEntries) {
  std::size_t requestsWhenProxyFormOpened = 0;
  // The handler runs while the login click is still in progress, so the count it takes shows how
  // many requests went out before the proxy form opened.
  ui_->onModal("frmProxySettings", [&](ui::Form& f) {
    requestsWhenProxyFormOpened = http_->requests().size();
    dynamic_cast<frmProxySettings&>(f).cmdCancel.click();
  });
  ui_->queueAnswer(ui::Answer::Yes);  // first question; the second gets the default No
  login("bob", "abc").cmdLogin_Click();

  EXPECT_EQ(ui_->modalForms(), (std::vector<std::string>{"frmProxySettings"}));
  // One request before the proxy form and two in the end put the retry after the form. Cancelling
  // it does not prevent the retry.
  EXPECT_EQ(requestsWhenProxyFormOpened, 1u);
  ASSERT_EQ(http_->requests().size(), 2u);
  EXPECT_EQ(http_->requests()[1].body, http_->requests()[0].body);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1].text, kNoResponseQuestion);
  // The second question is answered with No, which ends the attempt.
  EXPECT_EQ(boxes()[1].answer, ui::Answer::No);
}

TEST_F(LoginTest, RetryAfterTheProxyFormCanSucceed) {
  ui_->onModal("frmProxySettings", [&](ui::Form& f) {
    auto& proxy = dynamic_cast<frmProxySettings&>(f);
    // Item 1 is the direct connection, stored as proxy type 1.
    proxy.cboProxyType.setListIndex(1);
    proxy.cmdOk.click();
    // Queued only here, so that the first request finds no reply. Queued before the click, it
    // would be used at once and the proxy form would not open.
    http_->queueReply("000");  // the network works now
  });
  ui_->queueAnswer(ui::Answer::Yes);
  frmLogin& f = login("bob", "abc");
  f.cmdLogin_Click();
  EXPECT_EQ(ctx_.state.ProxyType, 1);
  EXPECT_TRUE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(boxes().back().text, "Logged in successfully");
  EXPECT_FALSE(f.isLoaded());
}

TEST_F(LoginTest, RunTimeErrorShowsItsDescriptionAfterThePointerIsRestored) {
  // The first character shifted by the time's digit sum and the length no longer fits one byte.
  login("bob", "\xC3\xBF\xC3\xBF").cmdLogin_Click();
  // The error arises while the password is being scrambled, before anything is sent.
  EXPECT_TRUE(http_->requests().empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Invalid procedure call or argument");
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  // The hourglass is already showing when the error comes, so the error path has to restore the
  // pointer as well.
  EXPECT_EQ(ui_->pointer(), ui::Pointer::Default);
}

TEST_F(LoginTest, CancelClosesTheFormAndChangesNothing) {
  ctx_.state.UserName = "alice";
  ctx_.state.IsLoggedIn = true;
  frmLogin& f = login("bob", "abc");
  // Closing by Cancel keeps the earlier login: only a sent attempt may change the state.
  f.cmdCancel_Click();
  EXPECT_FALSE(f.isLoaded());
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(ctx_.state.UserName, "alice");
  // The next use starts with empty boxes.
  ctx_.collectUnloadedForms();
  EXPECT_EQ(ctx_.form<frmLogin>().txtUserName.text(), "");
}

}  // namespace
}  // namespace vlrs
