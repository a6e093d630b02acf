/*
 * Turns the command line into options, then builds and runs the add-in with its host window from
 * them. The constructor hands its adapters over to the add-in and keeps plain pointers to the few
 * it still needs, so those pointers are good only while the add-in object lives. The window is
 * made by a callback that the add-in side calls, not by the constructor itself. start() then
 * connects the add-in before it opens workbooks, and the destructor takes things down in a fixed
 * order.
 */
#include "app/desktop_session.h"

#include <QCommandLineParser>

#include "account/connect.h"
#include "addin/addin.h"
#include "app/host_window.h"
#include "app/qt_command_bars.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"
#include "base/runtime_error.h"
#include "host/memory_host.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/secret_service_key_vault.h"
#include "platform/sodium_secret_protector.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/system_clock.h"
#include "platform/user_dirs.h"
#include "platform/workbook_files_disk.h"
#include "shell/context.h"
#include "shell/gateway_address.h"

#include "fill/application_factory.h"
#include "submit/do_not_send_check.h"

namespace vlrs::qt {

// Expects the program name as the first entry, as QCommandLineParser does. Parsing neither prints
// nor exits; the caller acts on error and help.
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
  // Filled before parsing, so the help text is there even when the arguments are bad.
  out.helpText = ToStd(parser.helpText());
  if (!parser.parse(arguments)) {
    out.error = ToStd(parser.errorText());
    return out;
  }
  out.help = parser.isSet(help);
  // The option wins whenever it is given, and the environment is then not asked.
  if (parser.isSet(gateway)) {
    out.options.gateway = ToStd(parser.value(gateway));
  } else {
    out.options.gateway = GatewayOverrideFromEnvironment();
  }
  if (out.options.gateway) {
    // Only a check: the parsed result is dropped and the text is kept as given. An address from
    // the environment is checked too, so a bad one stops the start in the same way.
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

// Each raw pointer is taken before its unique_ptr is moved away; afterwards the local pointer is
// empty.
DesktopSession::DesktopSession(DesktopOptions options) : options_(std::move(options)) {
  const std::filesystem::path configDir = options_.configDir ? *options_.configDir : UserConfigDir();

  auto ui = std::make_unique<QtUi>();
  ui_ = ui.get();
  auto disk = std::make_unique<DiskWorkbookFiles>();
  disk_ = disk.get();
  // The application takes over the disk files object; disk_ still points to it for the host
  // window.
  auto app = std::make_unique<MemoryApplication>(std::move(disk));
  app_ = app.get();

  AddinAdapters adapters;
  adapters.ui = std::move(ui);
  // A factory, because the client needs the Context's state and Ui, which the adapters are
  // gathered before.
  adapters.http = [](Context& ctx) { return std::make_unique<CurlHttpClient>(ctx.state, ctx.ui()); };
  adapters.journal = OpenUserSendJournal;
  adapters.doNotSend = std::make_shared<DoNotSendSource>();
  adapters.doNotSend->open = OpenUserDoNotSendList;
  adapters.settings = std::make_unique<IniSettingsStore>(configDir);
  adapters.secrets =
      std::make_unique<SodiumSecretProtector>(configDir, std::make_unique<SecretServiceKeyVault>(configDir));
  adapters.clock = std::make_unique<SystemClock>();
  adapters.application = std::move(app);
  // The fill form opens its source workbook in an application of its own, never shown.
  adapters.applicationFactory =
      std::make_shared<MemoryApplicationFactory>([] { return std::make_unique<DiskWorkbookFiles>(); });
  // Captures this and fills window_, so the window exists only once this has been called. The
  // command bars returned belong to the window, which must outlive their use.
  adapters.commandBars = [this](Context& ctx) -> CommandBars& {
    window_ = std::make_unique<HostWindow>(ctx, *app_, *ui_, disk_);
    return window_->commandBars();
  };
  adapters.gatewayOverride = options_.gateway;
  addin_ = BuildAddin(std::move(adapters));
  // Has to follow BuildAddin, since the client is reached through the Context.
  ui_->setHttpClient(&addin_->context().http());
}

// The explicit resets matter: members are destroyed in reverse order of declaration, which would
// take addin_ before window_, while the window was built on the Context, application and Ui behind
// it.
DesktopSession::~DesktopSession() {
  // The add-in object first (it lets go of the menu state), then the forms' windows, the host window,
  // and last the Context with the forms and ports.
  addin_->disconnect();
  ui_->releaseForms();
  window_.reset();
  addin_.reset();
}

Context& DesktopSession::context() const {
  return addin_->context();
}

Connect& DesktopSession::addin() const {
  return addin_->connect();
}

// Call after construction; the workbooks open in the order given, and the window is refreshed once
// after the last.
void DesktopSession::start() {
  // As the spreadsheet application does at every start: the add-in connects and builds its menu and
  // toolbar on the window's command bars.
  addin_->connectToHost();
  for (const std::string& w : options_.workbooks) window_->openWorkbook(ToQString(w));
  window_->refresh();
}

}  // namespace vlrs::qt
