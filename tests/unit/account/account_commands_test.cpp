/*
 * Runs the logout, balance and mode commands against a scripted gateway and an in-memory Context,
 * then checks the requests sent, the boxes shown and the state or settings left behind. Replies
 * are queued before the command that consumes them, in the order of its requests. logIn writes the
 * credentials straight into the state, so a test that uses it starts logged in with no request
 * recorded.
 */
#include "account/account_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "account/frm_login.h"
#include "account_fixture.h"
#include "shell/settings_keys.h"

namespace vlrs {
namespace {

using testing::AccountTest;

class AccountCommandsTest : public AccountTest {
 protected:
  void logIn(std::string user = "bob", std::string password = "abc") {
    ctx_.state.UserName = std::move(user);
    ctx_.state.Password = std::move(password);
    ctx_.state.IsLoggedIn = true;
  }
  std::string storedModes() const {
    return settings_->read(kSettingsApp, kSectionStartup, kKeyModes, "<none>");
  }
};

TEST_F(AccountCommandsTest, LogoutForgetsTheCredentialsWithoutARequest) {
  logIn();
  Logout(ctx_);
  EXPECT_FALSE(ctx_.state.IsLoggedIn);
  EXPECT_EQ(ctx_.state.UserName, "");
  EXPECT_EQ(ctx_.state.Password, "");
  EXPECT_TRUE(http_->requests().empty());
  // The size is asserted, not just expected, because reading boxes()[0] from an empty list would
  // be undefined behaviour.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Logged out successfully");
  EXPECT_EQ(boxes()[0].buttons, ui::Buttons::OK);
  EXPECT_EQ(boxes()[0].icon, ui::Icon::None);
  EXPECT_EQ(boxes()[0].title, "VLRS_Excel");
}

TEST_F(AccountCommandsTest, BalanceRequestCarriesTheTrimmedNameUnencoded) {
  logIn(" bob smith ", " abc ");
  http_->queueReply("<ServerResponse_Balance>150</ServerResponse_Balance>");
  GetCreditsBalance(ctx_);
  ASSERT_EQ(http_->requests().size(), 1u);
  EXPECT_EQ(http_->lastRequest().target, "SMS_Excel/Get_Balance.asp");
  // The space inside the name goes out as it is, while the dots of the domain become %2E. The
  // password does not appear as typed.
  EXPECT_EQ(http_->lastRequest().body, "user=bob smith&passwd=p%0Dpp%02&ResellerDomain=sms%2Eexample%2Ecom");
}

TEST_F(AccountCommandsTest, BalanceRepliesAndTheirMessages) {
  struct Case {
    const char* reply;
    const char* message;
    ui::Icon icon;
  };
  // The last row holds both markers but has a space on either side and is refused: in these rows a
  // marker counts only at the very start or the very end of the reply. Once a reply is accepted,
  // inner markers go too, which joins 1 and 2 into 12.
  const Case cases[] = {
      {"<ServerResponse_Balance>150</ServerResponse_Balance>", "Your credit balance is 150",
       ui::Icon::Information},
      // Either marker is enough; both are removed wherever they stand.
      {"<ServerResponse_Balance>150", "Your credit balance is 150", ui::Icon::Information},
      {"150</ServerResponse_Balance>", "Your credit balance is 150", ui::Icon::Information},
      {"<ServerResponse_Balance>1<ServerResponse_Balance>2", "Your credit balance is 12",
       ui::Icon::Information},
      {"002", "Error occured while retrieving SMS balance credits", ui::Icon::Critical},
      {"", "Error occured while retrieving SMS balance credits", ui::Icon::Critical},
      {" <ServerResponse_Balance>150</ServerResponse_Balance> ",
       "Error occured while retrieving SMS balance credits", ui::Icon::Critical},
  };
  logIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // One screen serves the whole loop, so earlier boxes must go for the count of one to hold in
    // each round.
    ui_->clearBoxes();
    http_->queueReply(c.reply);
    GetCreditsBalance(ctx_);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, c.message);
    EXPECT_EQ(boxes()[0].icon, c.icon);
    EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  }
}

TEST_F(AccountCommandsTest, BalanceShowsTheLoginFormAndStopsSilentlyWhenItClosesWithoutLogin) {
  // No handler is set for the login form, so nothing fills it in and IsLoggedIn stays false. The
  // command must then end with neither a request nor a box.
  GetCreditsBalance(ctx_);
  EXPECT_EQ(ui_->modalForms(), (std::vector<std::string>{"frmLogin"}));
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(boxes().empty());
}

TEST_F(AccountCommandsTest, BalanceAfterALoginOnTheForm) {
  // The handler plays the user while the form is shown. It has to be in place before
  // GetCreditsBalance, which shows the form from within the call.
  ui_->onModal("frmLogin", [](ui::Form& f) {
    auto& login = dynamic_cast<frmLogin&>(f);
    login.txtUserName.setText("bob");
    login.txtPasswd.setText("abc");
    login.cmdLogin.click();
  });
  // The first reply answers the login and the second the balance request; swapped, each would
  // reach the wrong one.
  http_->queueReply("000");
  http_->queueReply("<ServerResponse_Balance>99</ServerResponse_Balance>");
  GetCreditsBalance(ctx_);
  ASSERT_EQ(http_->requests().size(), 2u);
  EXPECT_EQ(http_->requests()[1].target, "SMS_Excel/Get_Balance.asp");
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].text, "Logged in successfully");
  EXPECT_EQ(boxes()[1].text, "Your credit balance is 99");
}

TEST_F(AccountCommandsTest, BalanceRunTimeErrorShowsItsDescription) {
  // The bytes are valid UTF-8 for two U+00FF characters. The error comes up before anything is
  // sent, so the request list stays empty and the box shows the error's own text.
  logIn("bob", "\xC3\xBF\xC3\xBF");  // cannot be scrambled
  GetCreditsBalance(ctx_);
  EXPECT_TRUE(http_->requests().empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Invalid procedure call or argument");
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
}

TEST_F(AccountCommandsTest, ModesAreFetchedWithoutLoginAndSaved) {
  ctx_.state.BaseURL = "http://127.0.0.1:8080";
  http_->queueReply("<DOZ_Izazureduru>L-Microsoft Excel,X-Extra</DOZ_Izazureduru>");
  GetModeSubmissions(ctx_);
  ASSERT_EQ(http_->requests().size(), 1u);
  EXPECT_EQ(http_->lastRequest().kind, testing::ScriptedHttpClient::Request::Kind::Get);
  // This target is a full address that starts with BaseURL, unlike the relative one of the balance
  // request.
  EXPECT_EQ(http_->lastRequest().target, "http://127.0.0.1:8080/SMS_Excel/Get_Modes.asp");
  EXPECT_EQ(storedModes(), "L-Microsoft Excel,X-Extra");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Mode of submissions has been downloaded");
  EXPECT_EQ(boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(boxes()[0].title, "DOZ_Izazureduru");
  // Nothing in this test logs in, so an empty list shows that the download did not ask for a
  // login.
  EXPECT_TRUE(ui_->modalForms().empty());
}

TEST_F(AccountCommandsTest, ModesRepliesWithoutMarkersKeepTheStoredList) {
  // A list is saved first so that the check at the end of each round can tell a kept value from
  // one overwritten or cleared.
  settings_->save(kSettingsApp, kSectionStartup, kKeyModes, std::string(kBuiltInModes));
  // The last reply is refused just for having no marker: the next test sends the same list with
  // the closing one, and it is saved.
  for (const char* reply : {"", "002", "<ERROR>", "L-Microsoft Excel"}) {
    SCOPED_TRACE(reply);
    ui_->clearBoxes();
    http_->queueReply(reply);
    GetModeSubmissions(ctx_);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Error occured while retrieving mode of submissions");
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(storedModes(), kBuiltInModes);
  }
}

TEST_F(AccountCommandsTest, ModesWithOnlyTheClosingMarkerAreAccepted) {
  http_->queueReply("L-Microsoft Excel</DOZ_Izazureduru>");
  GetModeSubmissions(ctx_);
  // The marker is cut off before saving, so the stored text is the bare list.
  EXPECT_EQ(storedModes(), "L-Microsoft Excel");
}

}  // namespace
}  // namespace vlrs
