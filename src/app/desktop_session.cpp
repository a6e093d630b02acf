#include "app/desktop_session.h"

#include <QCommandLineParser>

#include "account/connect.h"
#include "app/host_window.h"
#include "app/qt_command_bars.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"
#include "app/system_clock.h"
#include "base/runtime_error.h"
#include "gateway/journaling_http_client.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/user_dirs.h"
#include "platform/workbook_files_disk.h"
#include "send/frm_send_sms.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "shell/memory_host.h"
#include "shell/random.h"

#include "fill/application_factory.h"
#include "fill/register_fill_form.h"
#include "reports/register_delivery_report_form.h"
#include "scheduler/register_scheduler_form.h"
#include "submit/do_not_send_check.h"
#include "submit/send_engines.h"

namespace vlrs::qt {

DesktopArguments ParseDesktopArguments(const QStringList& arguments) {
  DesktopArguments out;
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "The desktop host of the bulk-SMS add-in: opens workbooks and carries the add-in's menu and toolbar."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption gateway(
      QStringLiteral("gateway"),
      QStringLiteral("Gateway address http://HOST[:PORT] (default: $VLRS_GATEWAY_URL, "
                     "else the built-in gateway)."),
      QStringLiteral("URL"));
  const QCommandLineOption configDir(QStringLiteral("config-dir"),
                                     QStringLiteral("Folder of the settings and the key file (default: "
                                                    "$XDG_CONFIG_HOME/vlrs-excel)."),
                                     QStringLiteral("DIR"));
  parser.addOption(help);
  parser.addOption(gateway);
  parser.addOption(configDir);
  parser.addPositionalArgument(QStringLiteral("workbook"),
                               QStringLiteral("Workbooks to open (.xlsx, .xls, .csv)."),
                               QStringLiteral("[WORKBOOK...]"));
  out.helpText = ToStd(parser.helpText());
  if (!parser.parse(arguments)) {
    out.error = ToStd(parser.errorText());
    return out;
  }
  out.help = parser.isSet(help);
  if (parser.isSet(gateway)) {
    out.options.gateway = ToStd(parser.value(gateway));
  } else {
    out.options.gateway = GatewayOverrideFromEnvironment();
  }
  if (out.options.gateway) {
    try {
      ParseGatewayAddress(*out.options.gateway);
    } catch (const RuntimeError& e) {
      out.error = e.description();
      return out;
    }
  }
  if (parser.isSet(configDir)) out.options.configDir = std::filesystem::path(ToStd(parser.value(configDir)));
  for (const QString& w : parser.positionalArguments()) out.options.workbooks.push_back(ToStd(w));
  return out;
}

DesktopSession::DesktopSession(DesktopOptions options)
    : options_(std::move(options)), ctx_(std::make_unique<Context>()) {
  Context& ctx = *ctx_;
  const std::filesystem::path configDir = options_.configDir ? *options_.configDir : UserConfigDir();

  auto ui = std::make_unique<QtUi>();
  ui_ = ui.get();
  ctx.setUi(std::move(ui));
  ctx.setSettings(std::make_unique<IniSettingsStore>(configDir));
  ctx.setSecrets(std::make_unique<SodiumSecretProtector>(configDir));
  ctx.setHttp(std::make_unique<JournalingHttpClient>(std::make_unique<CurlHttpClient>(ctx.state, ctx.ui()),
                                                     ctx, OpenUserSendJournal));
  ctx.setClock(std::make_unique<SystemClock>());
  ctx.setRandom(std::make_unique<StdRandom>());
  auto disk = std::make_unique<DiskWorkbookFiles>();
  disk_ = disk.get();
  auto app = std::make_unique<MemoryApplication>(std::move(disk));
  app_ = app.get();
  ctx.setApp(std::move(app));
  ctx.setGatewayOverride(options_.gateway);
  ui_->setHttpClient(&ctx.http());
  InstallSendEngines(ctx);
  auto doNotSend = std::make_shared<DoNotSendSource>();
  doNotSend->open = OpenUserDoNotSendList;
  ctx.provide<DoNotSendSource>(std::move(doNotSend));

  window_ = std::make_unique<HostWindow>(ctx, *app_, *ui_, disk_);
  addin_ = std::make_unique<Connect>(ctx, window_->commandBars());
  wireForms();
}

DesktopSession::~DesktopSession() {
  // The add-in first (it lets go of the menu state), then the forms' windows, the host window, and
  // last the Context with the forms and ports.
  if (connected_) addin_->AddinInstance_OnDisconnection();
  addin_.reset();
  ui_->releaseForms();
  window_.reset();
  ctx_.reset();
}

void DesktopSession::wireForms() {
  Context& ctx = *ctx_;
  AddinForms& forms = addin_->forms();
  forms.showSendSMS = [&ctx](Application& app) {
    frmSendSMS& form = ctx.form<frmSendSMS>();
    ctx.ui().showModeless(form);
    form.ExcelObj(app);
  };
  RegisterDeliveryReportForm(*addin_, ctx);
  RegisterSchedulerForm(*addin_, ctx);
  // The fill form opens its source workbook in an application of its own, never shown.
  ctx.provide<ApplicationFactory>(
      std::make_shared<MemoryApplicationFactory>([] { return std::make_unique<DiskWorkbookFiles>(); }));
  RegisterFillForm(*addin_, ctx);
}

void DesktopSession::start() {
  // As the spreadsheet application does at every start: the add-in connects and builds its menu and
  // toolbar on the window's command bars.
  addin_->AddinInstance_OnConnection(*app_);
  connected_ = true;
  for (const std::string& w : options_.workbooks) window_->openWorkbook(ToQString(w));
  window_->refresh();
}

}  // namespace vlrs::qt
