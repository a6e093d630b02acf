/*
 * Builds a Context port by port and keeps raw pointers to the Ui and the application, which the
 * Context owns once they are moved in. The Ui goes in first because the transport takes a
 * reference to it; the gateway address and the send engines follow when the ports and the state
 * are set. After that a test logs in by writing the state directly, without the login form, and
 * opens the send form on the in-memory application.
 */
#include "host_session.h"

#include <ctime>
#include <memory>

#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "platform/workbook_files_disk.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"
#include "send/frm_send_sms.h"
#include "shell/gateway_address.h"
#include "submit/send_engines.h"

namespace vlrs::testing {

namespace {

// The machine's local time: the local gateway dates what it keeps by it, and the report and job
// lists are asked for by date.
LocalDateTime LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 become 2026 and 12.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace

HostSession::HostSession(const HostOptions& options) {
  auto uiPort = std::make_unique<ui::HeadlessUi>();
  ui = uiPort.get();
  ctx.setUi(std::move(uiPort));
  ctx.setHttp(std::make_unique<CurlHttpClient>(ctx.state, *ui));
  if (options.configDir.empty()) {
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
  } else {
    ctx.setSettings(std::make_unique<IniSettingsStore>(options.configDir));
    ctx.setSecrets(std::make_unique<SodiumSecretProtector>(options.configDir));
  }
  ctx.setClock(std::make_unique<FixedClock>(LocalNow()));
  ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.3}));
  auto appPort = std::make_unique<MemoryApplication>(options.diskFiles ? std::make_unique<DiskWorkbookFiles>()
                                                                       : std::unique_ptr<WorkbookFiles>());
  app = appPort.get();
  ctx.setApp(std::move(appPort));
  ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
  ctx.state.ResellerDomain = ctx.constants().resellerDomain;
  pointAt(options.gatewayUrl);
  InstallSendEngines(ctx);
}

void HostSession::pointAt(const std::string& url) {
  // The override has to be stored first: ApplyGatewayAddress gets the address through the Context
  // alone.
  ctx.setGatewayOverride(url);
  ApplyGatewayAddress(ctx);
}

void HostSession::logIn(std::string_view user, std::string_view password) {
  ctx.state.UserName = std::string(user);
  ctx.state.Password = std::string(password);
  ctx.state.IsLoggedIn = true;
}

frmSendSMS& HostSession::openSendForm() {
  frmSendSMS& form = ctx.form<frmSendSMS>();
  // The form is given the application before it is shown, and the column is chosen on the form
  // once shown.
  form.ExcelObj(*app);
  ui->showModeless(form);
  form.cmbMobileNumbersCell.setText("A");
  return form;
}

}  // namespace vlrs::testing
