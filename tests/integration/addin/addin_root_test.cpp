// The add-in as every front end builds it: through the composition root, with headless adapters, on
// the local gateway. A login from the menu and a send from the form the menu opens.
#include <gtest/gtest.h>

#include <stdexcept>

#include "account/frm_login.h"
#include "addin/addin.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/context.h"
#include "support/gateway_suite.h"
#include "support/headless_addin.h"
#include "support/headless_context.h"

namespace vlrs::testing {
namespace {

// One gateway process serves the whole suite, while every test gets a fresh add-in. SetUp resets
// the gateway first, so that a test does not build on what an earlier one sent.
class AddinRootTest : public GatewaySuite {
 protected:
  static void SetUpTestSuite() {
    // The last field of the account lists its sender names, which the send form is expected to
    // offer after login.
    StartGateway({"--account", "alice:secret:100:0:SENDER1,SENDER2", "--reseller-domain",
                  DefaultBuildConstants().resellerDomain});
  }
  void SetUp() override {
    ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
    gateway().reset();
    host_ = std::make_unique<HeadlessAddin>(HeadlessAddinOptions{gateway().baseUrl()});
    host_->addin->connectToHost();
    // Connecting must not show any box. The front() call in the message runs only when the check
    // fails, and then there is at least one box.
    ASSERT_TRUE(host_->ui->boxes().empty()) << BoxTexts(*host_->ui).front();
  }
  // Must be called before the Login item is clicked, because the handler runs while the modal form
  // is up.
  void answerLogin(const std::string& user, const std::string& password) {
    host_->ui->onModal("frmLogin", [user, password](ui::Form& f) {
      auto& login = dynamic_cast<frmLogin&>(f);
      login.txtUserName.setText(user);
      login.txtPasswd.setText(password);
      login.cmdLogin.click();
    });
  }
  HeadlessAddin& host() { return *host_; }

  std::unique_ptr<HeadlessAddin> host_;
};

TEST_F(AddinRootTest, ALoginFromTheMenuSwitchesTheMenuAndASendFromItsFormReachesTheGateway) {
  // Asserted because the next line dereferences the item.
  ASSERT_NE(host().menuItem("Logout"), nullptr);
  EXPECT_FALSE(host().menuItem("Logout")->enabled());

  answerLogin("alice", "secret");
  ASSERT_TRUE(host().clickMenu("Login"));
  ASSERT_TRUE(host().ctx().state.IsLoggedIn) << ::testing::PrintToString(BoxTexts(*host().ui));
  EXPECT_TRUE(host().menuItem("Logout")->enabled());
  EXPECT_FALSE(host().menuItem("Login")->enabled());

  // Cells are given as row, column: column A holds the numbers and column B the words for the
  // message. Row 1 therefore yields "Hello north" for 9800000001 and row 2 "Hello south" for
  // 9800000002.
  MemorySheet* sheet = host().app->newWorkbook(1).activeSheet();
  sheet->setValue({1, 1}, CellValue::Number(9800000001));
  sheet->setLiteralText({1, 2}, "north");
  sheet->setValue({2, 1}, CellValue::Number(9800000002));
  sheet->setLiteralText({2, 2}, "south");
  host().ui->clearBoxes();
  ASSERT_TRUE(host().clickMenu("Send SMS"));
  // The menu click itself must have loaded the form; this is settled before form() is asked for
  // it.
  ASSERT_TRUE(host().ctx().isFormLoaded<frmSendSMS>()) << ::testing::PrintToString(BoxTexts(*host().ui));
  frmSendSMS& form = host().ctx().form<frmSendSMS>();
  EXPECT_EQ(form.Combo_SenderID.items(), (std::vector<std::string>{"SENDER1", "SENDER2"}));
  form.cmbMobileNumbersCell.setText("A");
  form.txtStartRow.setText("1");
  form.txtEndRow.setText("2");
  // #B# stands for the cell in column B of the row being sent.
  form.txtMsg.setText("Hello #B#");
  form.cmdSend.click();

  EXPECT_EQ(host().ui->lastBox().text, "2 SMS Messages Sent");
  EXPECT_EQ(form.LastOutcome.kind, SendOutcome::Kind::Posted);
  EXPECT_EQ(form.LastOutcome.accepted, 2);
  EXPECT_EQ(form.LastOutcome.gatewayReply, "000");
  EXPECT_EQ(form.LastOutcome.box, "2 SMS Messages Sent");

  // A refused input is an outcome too, with the box the form showed.
  form.txtMsg.setText(" ");
  form.cmdSend.click();
  EXPECT_EQ(form.LastOutcome.kind, SendOutcome::Kind::Refused);
  EXPECT_EQ(form.LastOutcome.box, "Please enter message");
  EXPECT_EQ(host().ui->lastBox().text, "Please enter message");
  // Still two messages, so the refused input never reached the gateway.
  EXPECT_EQ(gateway().outbox().size(), 2u);
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox[0].at("text"), "Hello north");
  EXPECT_EQ(outbox[1].at("number"), "9800000002");
  // The journal sits in front of the transport and recorded the submission.
  ASSERT_NE(host().journal, nullptr);
  // Two recipients went out in one submission, which makes one entry; the refused attempt added
  // none.
  EXPECT_EQ(host().journal->history(std::nullopt).size(), 1u);
}

TEST_F(AddinRootTest, ARefusedLoginLeavesTheMenuLoggedOut) {
  answerLogin("alice", "wrong");
  ASSERT_TRUE(host().clickMenu("Login"));
  EXPECT_FALSE(host().ctx().state.IsLoggedIn);
  EXPECT_TRUE(host().menuItem("Login")->enabled());
  EXPECT_FALSE(host().menuItem("Logout")->enabled());
}

// Needs no gateway, so it stands outside the fixture. With every adapter left out, the UI is the
// one reported.
TEST(AddinRootBuild, AMissingAdapterIsNamed) {
  AddinAdapters adapters;
  try {
    BuildAddin(std::move(adapters));
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "built without adapters";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the add-in needs the adapter ui");
  }
}

}  // namespace
}  // namespace vlrs::testing
