/*
 * Readies a logged-in send form whose requests travel over real HTTP to the suite's gateway
 * process. SetUp first clears what the gateway holds from the previous test, then openSendForm
 * wires the context, writes the login state by hand so that no login request is recorded, and
 * shows the form. The helpers work the form's controls or read the gateway's own record of
 * requests.
 */
#include "support/gateway_send_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "host/workbook_files.h"
#include "platform/curl_http_client.h"
#include "shell/gateway_address.h"
#include "submit/send_engines.h"
#include "support/headless_context.h"

namespace vlrs::testing {

void GatewaySendFormTest::SetUp() {
  // A fatal failure here keeps the test body from running, so no test uses form or sheet while
  // they are null.
  ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
  gateway().reset();
  openSendForm();
}

void GatewaySendFormTest::openSendForm() {
  auto uiPort = std::make_unique<ui::HeadlessUi>();
  ui = uiPort.get();
  auto http = std::make_unique<CurlHttpClient>(ctx.state, *ui);
  app = WireHeadless(ctx, std::move(uiPort), std::move(http), kGatewayNow, 0.3).app;
  sheet = app->newWorkbook(1).activeSheet();
  ctx.setGatewayOverride(gateway().baseUrl());
  ApplyGatewayAddress(ctx);
  ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
  ctx.state.ResellerDomain = ctx.constants().resellerDomain;
  ctx.state.UserName = "alice";
  ctx.state.Password = "secret";
  ctx.state.IsLoggedIn = true;
  InstallSendEngines(ctx, sendChecks);

  form = &ctx.form<frmSendSMS>();
  form->ExcelObj(*app);
  ui->showModeless(*form);
  form->cmbMobileNumbersCell.setText("A");
  ui->clearBoxes();
}

void GatewaySendFormTest::schedulePerRow(const std::string& timeColumn, const std::string& titleColumn,
                                         int formatIndex) {
  form->chkSetScheduler.setValue(1);
  form->TabStrip_Scheduler.select(1);  // "Dynamic Scheduler"
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(form->IsDynamicSchedule);
  form->cmbSchedulerDateTime.setText(timeColumn);
  form->cmbSchedulerTitle.setText(titleColumn);
  form->cmbDateTimeFormat.setListIndex(formatIndex);
}

bool GatewaySendFormTest::noSendPageAsked() {
  for (const std::string& page : gateway().pages()) {
    // The match is a case-sensitive substring: SMS_Excel/Get_Balance.asp passes, a name with
    // "Bulk" in it does not.
    if (page.find("SaveExcelData") != std::string::npos || page.find("Bulk") != std::string::npos ||
        page.find("Scheduler") != std::string::npos)
      return false;
  }
  return true;
}

}  // namespace vlrs::testing
