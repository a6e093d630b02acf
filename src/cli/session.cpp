/*
 * Assembles the add-in around an in-memory host and a console, then lets commands drive it through
 * menu clicks and handlers for modal forms. The constructor hands the adapters to the add-in,
 * keeping plain pointers to some of them, and connects it last. Handlers are found by form name
 * and must be registered before the click that can show the form. Whether a login worked is read
 * from the context; the recorded gateway reply only helps to say why it did not.
 */
#include "cli/session.h"

#include "account/connect.h"
#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "addin/addin.h"
#include "fill/application_factory.h"
#include "gateway/pages.h"
#include "host/memory_command_bars.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/secret_service_key_vault.h"
#include "platform/sodium_secret_protector.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/system_clock.h"
#include "platform/workbook_files_disk.h"
#include "submit/do_not_send_check.h"

namespace vlrs::cli {

namespace {

AddinAdapters::JournalOpener JournalOpenerFor(const std::optional<std::filesystem::path>& file) {
  // Nothing is opened here: the result creates the journal when called, and holds its own copy of
  // the path so that it does not depend on the setup staying alive.
  if (!file) return OpenUserSendJournal;
  return
      [path = *file]() -> std::unique_ptr<SendJournal> { return std::make_unique<SqliteSendJournal>(path); };
}

// The list beside the journal; the rows a send leaves out are named on standard error.
std::shared_ptr<DoNotSendSource> DoNotSendSourceFor(const std::optional<std::filesystem::path>& file,
                                                    ConsoleUi& ui) {
  auto source = std::make_shared<DoNotSendSource>();
  // The constructor passes the journal's path, so a given file serves both the journal and this
  // list.
  if (file) {
    source->open = [path = *file]() -> std::unique_ptr<DoNotSendList> {
      return std::make_unique<SqliteDoNotSendList>(path);
    };
  } else {
    source->open = OpenUserDoNotSendList;
  }
  source->onLeftOut = [&ui](const std::vector<LeftOutRow>& rows) {
    for (const LeftOutRow& r : rows) {
      ui.warn("row " + std::to_string(r.row) + ": " + r.number + " left out: on the do-not-send list");
    }
  };
  return source;
}

}  // namespace

Session::Session(const SessionSetup& setup, std::ostream& out, std::ostream& err) {
  auto ui = std::make_unique<ConsoleUi>(out, err, setup.answers, setup.terminal);
  // Taken before the unique_ptr is moved away below, as the local is null afterwards; app_ and
  // files_ follow the same pattern.
  ui_ = ui.get();
  auto files = std::make_unique<DiskWorkbookFiles>();
  files_ = files.get();
  auto app = std::make_unique<MemoryApplication>(std::move(files));
  // Nobody types into a sheet here: a send may read its rows ahead on other threads.
  app->allowReadsFromOtherThreads();
  app_ = app.get();
  bars_ = std::make_unique<MemoryCommandBars>(*ui_);

  AddinAdapters adapters;
  adapters.ui = std::move(ui);
  adapters.http = [](Context& ctx) { return std::make_unique<CurlHttpClient>(ctx.state, ctx.ui()); };
  adapters.journal = JournalOpenerFor(setup.journalFile);
  adapters.doNotSend = DoNotSendSourceFor(setup.journalFile, *ui_);
  // The recorder stays outside the journal so it also sees the journal's "nothing sent" reply.
  adapters.outerHttp = [this](std::unique_ptr<HttpClient> inner) {
    // http_ is null until this has run, so http() and reportIfNotLoggedIn depend on the client
    // having been built.
    auto recorder = std::make_unique<RecordingHttpClient>(std::move(inner));
    http_ = recorder.get();
    return recorder;
  };
  adapters.settings = std::make_unique<IniSettingsStore>(setup.configDir);
  adapters.secrets = std::make_unique<SodiumSecretProtector>(
      setup.configDir, std::make_unique<SecretServiceKeyVault>(setup.configDir));
  adapters.clock = std::make_unique<SystemClock>();
  adapters.application = std::move(app);
  adapters.applicationFactory =
      std::make_shared<MemoryApplicationFactory>([] { return std::make_unique<DiskWorkbookFiles>(); });
  adapters.commandBars = [this](Context&) -> CommandBars& { return *bars_; };
  adapters.gatewayOverride = setup.gatewayOverride;
  addin_ = BuildAddin(std::move(adapters));

  // A login the command did not ask for is refused.
  ui_->onModal("frmLogin", [](ui::Form& f) { dynamic_cast<frmLogin&>(f).cmdCancel.click(); });
  // Like the login handler, registered before connectToHost, so that it already covers a form
  // shown while connecting.
  leaveProxyFormUnchanged();

  // Connecting is judged by its boxes: a single new one makes connected_ false.
  const std::size_t boxesBefore = ui_->boxes().size();
  addin_->connectToHost();
  connected_ = ui_->boxes().size() == boxesBefore;
  if (!connected_) ui_->warn("the add-in did not start");
}

Session::~Session() {
  // The add-in goes first, because its command-bar adapter hands out *bars_ and the bars must
  // still exist while it shuts down.
  addin_.reset();
  bars_.reset();
}

Context& Session::ctx() {
  return addin_->context();
}

AddinForms& Session::forms() {
  return addin_->connect().forms();
}

void Session::leaveProxyFormUnchanged() {
  ConsoleUi& console = *ui_;
  ui_->onModal("frmProxySettings", [&console](ui::Form& f) {
    console.warn("the proxy settings are not changed here: use `vlrs proxy`");
    // Set before Cancel is clicked, so that the question which follows is already covered.
    console.declineNextQuestion();
    dynamic_cast<frmProxySettings&>(f).cmdCancel.click();
  });
}

void Session::clickMenu(std::string_view caption) {
  MemoryCommandBar& bar = bars_->menuBar();
  // Relies on the add-in's menu being the last control on the bar; a control of another type makes
  // the cast throw std::bad_cast.
  auto& menu = dynamic_cast<MemoryCommandBarPopup&>(bar.controlAt(bar.controlCount() - 1));
  MemoryCommandBarButton* item = menu.itemByCaption(caption);
  // An unknown caption does nothing and reports nothing, so callers check the effect, as
  // OpenSendForm does with isFormLoaded.
  if (item != nullptr) item->click();
  ctx().collectUnloadedForms();
}

void Session::answerLogins(std::string user, std::string password) {
  // The handler keeps its own copies and does not use them up, so it can answer several login
  // forms.
  ui_->onModal("frmLogin", [user = std::move(user), password = std::move(password)](ui::Form& f) {
    auto& login = dynamic_cast<frmLogin&>(f);
    login.txtUserName.setText(user);
    login.txtPasswd.setText(password);
    login.cmdLogin.click();
  });
}

bool Session::login() {
  clickMenu("Login");
  return reportIfNotLoggedIn();
}

bool Session::reportIfNotLoggedIn() {
  if (ctx().state.IsLoggedIn) return true;
  // An empty reply means the gateway was asked and stayed silent. No recorded reply, or one with
  // text, gets the general line.
  const auto reply = http_->lastReply(kPageLoginCheck);
  if (reply && reply->empty()) {
    ui_->warn("no reply from the gateway at " + ctx().state.BaseURL);
  } else {
    ui_->warn("not logged in");
  }
  return false;
}

}  // namespace vlrs::cli
