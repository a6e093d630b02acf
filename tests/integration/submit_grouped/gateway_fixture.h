#pragma once
// A send form wired to the local gateway over the real transport: one gateway process per suite,
// reset before every test; a headless screen, a fixed clock and a logged-in user.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "integration/submit/local_gateway.h"
#include "platform/curl_http_client.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/clock.h"
#include "shell/context.h"
#include "shell/frm_display.h"
#include "shell/gateway_address.h"
#include "shell/memory_host.h"
#include "shell/random.h"
#include "shell/settings_store.h"
#include "shell/workbook_files.h"
#include "submit/send_engines.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

inline const LocalDateTime kGatewayNow{2026, 12, 18, 10, 2, 0};

class GatewaySendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gateway_ = new LocalGateway(
        {"--account", "alice:secret:100000", "--reseller-domain", DefaultBuildConstants().resellerDomain});
  }
  static void TearDownTestSuite() {
    delete gateway_;
    gateway_ = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
    gateway().reset();
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    ctx.setHttp(std::make_unique<CurlHttpClient>(ctx.state, *ui));
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
    ctx.setClock(std::make_unique<FixedClock>(kGatewayNow));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.3}));
    auto appPort = std::make_unique<MemoryApplication>();
    app = appPort.get();
    ctx.setApp(std::move(appPort));
    sheet = app->newWorkbook(1).activeSheet();
    ctx.setGatewayOverride(gateway().baseUrl());
    ApplyGatewayAddress(ctx);
    ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
    ctx.state.ResellerDomain = ctx.constants().resellerDomain;
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    InstallSendEngines(ctx);

    form = &ctx.form<frmSendSMS>();
    form->ExcelObj(*app);
    ui->showModeless(*form);
    form->cmbMobileNumbersCell.setText("A");
    ui->clearBoxes();
  }

  static LocalGateway& gateway() { return *gateway_; }

  // Row r from column A on: a numeric text in A becomes a number; "" leaves the cell empty;
  // everything else is stored as the text it is.
  void putRow(int r, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CellAddress at{r, static_cast<int>(i) + 1};
      if (cells[i].empty()) continue;
      if (i == 0 && IsNumeric(cells[i])) {
        sheet->setValue(at, CellValue::Number(*ParseNumber(cells[i])));
      } else {
        sheet->setLiteralText(at, cells[i]);
      }
    }
  }
  void rows(int first, int last) {
    form->optRowRange.setValue(true);
    form->txtStartRow.setText(std::to_string(first));
    form->txtEndRow.setText(std::to_string(last));
  }
  // "Send" as the user presses it: the form's checks, then the engine.
  void pressSend() { form->cmdSend_Click(); }

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui->boxes()) texts.push_back(b.text);
    return texts;
  }
  // Every recipient's number and text, in the order sent.
  std::vector<std::pair<std::string, std::string>> received() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& m : gateway().outbox()) out.emplace_back(m.at("number"), m.at("text"));
    return out;
  }
  bool nothingPosted() const {
    for (const std::string& page : gateway().pages()) {
      if (page.find("SaveExcelData") != std::string::npos || page.find("Bulk") != std::string::npos ||
          page.find("Scheduler") != std::string::npos)
        return false;
    }
    return true;
  }
  void expectCleanEnd() const {
    EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>()) << "progress window left open";
    EXPECT_EQ(ui->pointer(), ui::Pointer::Default);
    EXPECT_TRUE(form->isShown());
    EXPECT_TRUE(ctx.state.PreviewMessages.empty());
  }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;

 private:
  static inline LocalGateway* gateway_ = nullptr;
};

}  // namespace vlrs::testing
