#pragma once
// One host session against the local gateway with the real transport: a headless Ui, an in-memory
// application (with the workbook files adapter), the clock fixed at the machine's local time (the
// gateway dates its reports and schedules by it) and a logged-in user.
#include <chrono>
#include <memory>
#include <string>

#include "host/memory_host.h"
#include "platform/curl_http_client.h"
#include "platform/workbook_files_disk.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "submit/send_engines.h"
#include "support/wall_clock.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

class LocalSession {
 public:
  // `at` is the session's fixed clock; a gateway that schedules against it is started frozen there.
  LocalSession(const std::string& url, const std::string& user, const std::string& password,
               LocalDateTime at = MachineLocalNow()) {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    ctx.setHttp(std::make_unique<CurlHttpClient>(ctx.state, *ui));
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
    now = at;
    ctx.setClock(std::make_unique<FixedClock>(now));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.6}));
    auto appPort = std::make_unique<MemoryApplication>(std::make_unique<DiskWorkbookFiles>());
    app = appPort.get();
    ctx.setApp(std::move(appPort));
    book = &app->newWorkbook(1);
    ctx.setGatewayOverride(url);
    ApplyGatewayAddress(ctx);
    ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
    ctx.state.ResellerDomain = ctx.constants().resellerDomain;
    ctx.state.UserName = user;
    ctx.state.Password = password;
    ctx.state.IsLoggedIn = true;
    InstallSendEngines(ctx);
  }

  // The send form as the add-in opens it, on this session's workbook.
  frmSendSMS& sendForm() {
    frmSendSMS& f = ctx.form<frmSendSMS>();
    ui->showModeless(f);
    f.ExcelObj(*app);
    return f;
  }

  // Sends `message` to the numbers in column A, rows first..last, through "Send".
  void send(int first, int last, const std::string& message) {
    frmSendSMS& f = sendForm();
    f.cmbMobileNumbersCell.setText("A");
    f.txtStartRow.setText(std::to_string(first));
    f.txtEndRow.setText(std::to_string(last));
    f.txtMsg.setText(message);
    f.cmdSend_Click();
  }

  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
  MemoryWorkbook* book = nullptr;
  LocalDateTime now;
};

}  // namespace vlrs::testing
