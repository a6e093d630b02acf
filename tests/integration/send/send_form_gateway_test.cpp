// The send form against the local gateway with the real transport: templates and sender IDs, the
// reseller page, and the sender check before the hand-over to the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "platform/curl_http_client.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "shell/build_constants.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "support/gateway_process.h"
#include "ui/headless_ui.h"

namespace vlrs {
namespace {

using Names = std::vector<std::string>;
using testing::GatewayProcess;

// Stands in for a real engine and only counts hand-overs, so nothing is sent. Both entry points
// raise the same counter, so a test need not know which one the form picks.
struct CountingEngine : SendEngine {
  SendOutcome SendSMS(const SendPlan&, SendDialog&) override {
    ++sends;
    return {};
  }
  SendOutcome SendFilterSMS(const SendPlan&, SendDialog&, const std::string&) override {
    ++sends;
    return {};
  }
  int sends = 0;
};

// One host session logged in as alice, talking to the gateway at `url`.
class Session {
 public:
  explicit Session(const std::string& url) {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    // The raw pointer is taken before the move, which leaves uiPort empty. The context owns the
    // object, so ui, app and engine are usable only as long as ctx lives.
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    ctx.setHttp(std::make_unique<CurlHttpClient>(ctx.state, *ui));
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
    ctx.setClock(std::make_unique<FixedClock>(LocalDateTime{2026, 12, 18, 10, 2, 0}));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.3}));
    auto appPort = std::make_unique<MemoryApplication>();
    app = appPort.get();
    ctx.setApp(std::move(appPort));
    app->newWorkbook(1);
    // The override has to be set before ApplyGatewayAddress, which puts the address into effect.
    ctx.setGatewayOverride(url);
    ApplyGatewayAddress(ctx);
    ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
    ctx.state.ResellerDomain = ctx.constants().resellerDomain;
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    auto e = std::make_shared<CountingEngine>();
    engine = e.get();
    // The local shared pointer ends with the constructor, so the context has to keep the engine
    // alive for `engine` to stay valid.
    UseSendEngine(ctx, e);
  }

  // Account data is fetched while the form opens, so user name and password must be set in the
  // state before this call.
  frmSendSMS& open() {
    frmSendSMS& f = ctx.form<frmSendSMS>();
    f.ExcelObj(*app);
    return f;
  }
  // Cancels and collects the form, so open() builds a new one that loads everything from the
  // gateway again. `f` is dead afterwards; use the returned reference.
  frmSendSMS& reopen(frmSendSMS& f) {
    f.cmdCancel_Click();
    ctx.collectUnloadedForms();
    return open();
  }
  std::string lastBox() const { return ui->boxes().empty() ? "" : ui->lastBox().text; }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
  CountingEngine* engine = nullptr;
};

class SendFormGatewayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The comma-separated end of an account entry lists its sender IDs: two for alice, one for
    // bob. That difference decides whether the form offers a choice.
    sim_ = std::make_unique<GatewayProcess>(std::vector<std::string>{
        "--account", "alice:secret:100:0:SENDER1,SENDER2", "--account", "bob:pw:5:0:SOLO",
        "--reseller-domain", DefaultBuildConstants().resellerDomain});
    ASSERT_FALSE(sim_->baseUrl().empty()) << "the local gateway did not start";
    session_ = std::make_unique<Session>(sim_->baseUrl());
  }

  Session& session() { return *session_; }

  // Declared before session_, so the gateway is destroyed after the session that talks to it.
  std::unique_ptr<GatewayProcess> sim_;
  std::unique_ptr<Session> session_;
};

TEST_F(SendFormGatewayTest, LoadBringsTheAccountsSenderIds) {
  frmSendSMS& f = session().open();
  EXPECT_EQ(f.Combo_SenderID.items(), (Names{"SENDER1", "SENDER2"}));
  // Each ID in this string is preceded by a comma, the first one included.
  EXPECT_EQ(f.SenderIdList, ",SENDER1,SENDER2");
  EXPECT_TRUE(f.senderID_Frame.visible());
  EXPECT_EQ(f.combo_display_MsgNames.listCount(), 0);
  // With no stored templates the save box starts checked; the template test below sees it
  // unchecked once some exist.
  EXPECT_TRUE(f.chkBox_SaveMsg.checked());
  EXPECT_TRUE(session().ui->boxes().empty());
}

TEST_F(SendFormGatewayTest, ASingleSenderIdKeepsTheDefaultSender) {
  // The credentials are replaced before open(), so the form loads bob's sender IDs instead of
  // alice's.
  session().ctx.state.UserName = "bob";
  session().ctx.state.Password = "pw";
  frmSendSMS& f = session().open();
  EXPECT_EQ(f.Combo_SenderID.items(), Names{"SOLO"});
  // A single ID leaves nothing to choose, so the frame is hidden and the text stays on the
  // default, although the list does hold SOLO.
  EXPECT_FALSE(f.senderID_Frame.visible());
  EXPECT_EQ(f.Combo_SenderID.text(), "VuzaDOZ");
}

// A refused load leaves the lists empty and shows no box, unlike the report and scheduler forms,
// which show the gateway's text.
TEST_F(SendFormGatewayTest, AWrongPasswordLoadsNothingAndSaysNothing) {
  session().ctx.state.Password = "wrong";
  frmSendSMS& f = session().open();
  EXPECT_EQ(f.Combo_SenderID.listCount(), 0);
  EXPECT_EQ(f.SenderIdList, "");
  EXPECT_TRUE(session().ui->boxes().empty());
}

TEST_F(SendFormGatewayTest, SavedTemplatesComeBackInTheNextFormAndCanBeDeleted) {
  Session& s = session();
  frmSendSMS& first = s.open();
  // Accented letters, the euro sign and a CR LF are UTF-8 bytes and control characters that must
  // pass through the gateway unchanged.
  first.txtMsg.setText("Caf\xC3\xA9 #B#: \xE2\x82\xAC 5 due\r\nThanks");
  first.txt_MsgName.click();
  first.txt_MsgName.setText("Dues \xC3\xA9t\xC3\xA9");
  first.SaveMsgText.click();
  EXPECT_EQ(s.lastBox(), "Message Saved Successfully!!!");
  first.txtMsg.setText("Second");
  first.chkBox_SaveMsg.setValue(0);
  first.chkBox_SaveMsg.setValue(1);
  first.txt_MsgName.setText("Other");
  first.SaveMsgText.click();
  // The open form lists new templates right after saving, in the order they were saved.
  EXPECT_EQ(first.combo_display_MsgNames.items(), (Names{"Dues \xC3\xA9t\xC3\xA9", "Other"}));

  // `first` must not be used from here on. What the second form shows can only have come from the
  // gateway.
  frmSendSMS& second = s.reopen(first);
  ASSERT_EQ(second.combo_display_MsgNames.items(), (Names{"Dues \xC3\xA9t\xC3\xA9", "Other"}));
  EXPECT_FALSE(second.chkBox_SaveMsg.checked());
  // Choosing a name puts its stored text into the message box.
  second.combo_display_MsgNames.setListIndex(0);
  EXPECT_EQ(second.txtMsg.text(), "Caf\xC3\xA9 #B#: \xE2\x82\xAC 5 due\r\nThanks");

  // The delete click asks for confirmation, so the answer is queued before it.
  s.ui->queueAnswer(ui::Answer::Yes);
  second.btn_DeleteMsg.click();
  EXPECT_EQ(s.lastBox(), "Successfully Deleted!!!");
  EXPECT_EQ(second.combo_display_MsgNames.items(), Names{"Other"});
  // After the removal, position 0 is "Other". Its text must be "Second", which shows that names
  // and texts were removed together and still match by position.
  second.combo_display_MsgNames.setListIndex(0);
  EXPECT_EQ(second.txtMsg.text(), "Second");

  // A typed name the gateway does not know: its reply is shown and nothing is removed.
  second.combo_display_MsgNames.setText("Nothing");
  // The question is asked before the gateway replies, so an unknown name needs a Yes as well.
  s.ui->queueAnswer(ui::Answer::Yes);
  second.btn_DeleteMsg.click();
  EXPECT_EQ(s.lastBox(), "Message Not Found!!!");
  EXPECT_EQ(second.combo_display_MsgNames.items(), Names{"Other"});

  // A third form confirms that the gateway kept "Other" with its text and dropped only the deleted
  // template.
  frmSendSMS& third = s.reopen(second);
  EXPECT_EQ(third.combo_display_MsgNames.items(), Names{"Other"});
  EXPECT_EQ(third.MessageTemplates, Names{"Second"});
}

TEST_F(SendFormGatewayTest, ResellerPageIsServedByTheLocalGateway) {
  Session& s = session();
  frmSendSMS& f = s.open();
  const std::string address = f.WebBrowser1.address();
  // rfind with start 0 returns 0 only if the address begins with this text. The domain value is
  // left out here and checked in the page below.
  ASSERT_EQ(
      address.rfind(sim_->baseUrl() + "/sms_excel/excel_resellerInfo.asp?UserName=alice&ResellerDomain=", 0),
      0u)
      << address;
  // Fetches the very address the form gave its browser control, through the session's own HTTP
  // client.
  const std::string page = s.ctx.http().HttpGet(address);
  EXPECT_NE(page.find("<b id=\"user\">alice</b>"), std::string::npos) << page;
  EXPECT_NE(page.find("<b id=\"domain\">" + s.ctx.constants().resellerDomain + "</b>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("not served"), std::string::npos) << page;
}

TEST_F(SendFormGatewayTest, OnlyTheAccountsWholeSenderIdsAreSent) {
  Session& s = session();
  frmSendSMS& f = s.open();
  f.txtStartRow.setText("2");
  f.txtEndRow.setText("4");
  f.txtMsg.setText("Dear #B#");
  // "SENDER", the empty text and "SENDER1,SENDER2" all occur inside ",SENDER1,SENDER2", so a plain
  // substring search would accept them. "sender1" shows that case counts.
  for (const char* refused : {"SENDER", "", "sender1", "SENDER1,SENDER2"}) {
    f.Combo_SenderID.setText(refused);
    f.cmdSend_Click();
    EXPECT_EQ(s.lastBox(), "Invalid SenderID!!!") << refused;
  }
  // Each refusal has to happen before the hand-over, so the engine has not been called yet.
  EXPECT_EQ(s.engine->sends, 0);
  // The default sender is accepted although it is not in the account's list.
  for (const char* accepted : {"SENDER1", "SENDER2", "VuzaDOZ"}) {
    f.Combo_SenderID.setText(accepted);
    f.cmdSend_Click();
  }
  EXPECT_EQ(s.engine->sends, 3);
}

}  // namespace
}  // namespace vlrs
