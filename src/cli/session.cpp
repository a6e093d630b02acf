#include "cli/session.h"

#include "account/connect.h"
#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "cli/system_clock.h"
#include "fill/application_factory.h"
#include "fill/register_fill_form.h"
#include "gateway/journaling_http_client.h"
#include "gateway/pages.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/workbook_files_disk.h"
#include "reports/register_delivery_report_form.h"
#include "scheduler/register_scheduler_form.h"
#include "send/frm_send_sms.h"
#include "shell/memory_command_bars.h"
#include "shell/random.h"
#include "submit/do_not_send_check.h"
#include "submit/send_engines.h"

namespace vlrs::cli {

namespace {

JournalingHttpClient::JournalOpener JournalOpenerFor(const std::optional<std::filesystem::path>& file) {
  if (!file) return OpenUserSendJournal;
  return
      [path = *file]() -> std::unique_ptr<SendJournal> { return std::make_unique<SqliteSendJournal>(path); };
}

// The list beside the journal; the rows a send leaves out are named on standard error.
std::shared_ptr<DoNotSendSource> DoNotSendSourceFor(const std::optional<std::filesystem::path>& file,
                                                    ConsoleUi& ui) {
  auto source = std::make_shared<DoNotSendSource>();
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
  ui_ = ui.get();
  ctx_.setUi(std::move(ui));
  // The recorder stays outside the journal so it also sees the journal's "nothing sent" reply.
  auto http = std::make_unique<RecordingHttpClient>(std::make_unique<JournalingHttpClient>(
      std::make_unique<CurlHttpClient>(ctx_.state, *ui_), ctx_, JournalOpenerFor(setup.journalFile)));
  http_ = http.get();
  ctx_.setHttp(std::move(http));
  ctx_.setSettings(std::make_unique<IniSettingsStore>(setup.configDir));
  ctx_.setSecrets(std::make_unique<SodiumSecretProtector>(setup.configDir));
  ctx_.setClock(std::make_unique<SystemClock>());
  ctx_.setRandom(std::make_unique<StdRandom>());
  auto app = std::make_unique<MemoryApplication>(std::make_unique<DiskWorkbookFiles>());
  app_ = app.get();
  ctx_.setApp(std::move(app));
  ctx_.setGatewayOverride(setup.gatewayOverride);
  InstallSendEngines(ctx_);
  ctx_.provide<DoNotSendSource>(DoNotSendSourceFor(setup.journalFile, *ui_));
  // The fill form opens its source workbook in an application of its own.
  ctx_.provide<ApplicationFactory>(
      std::make_shared<MemoryApplicationFactory>([] { return std::make_unique<DiskWorkbookFiles>(); }));

  AddinForms forms;
  Context& ctx = ctx_;
  forms.showSendSMS = [&ctx](Application& application) {
    frmSendSMS& form = ctx.form<frmSendSMS>();
    ctx.ui().showModeless(form);
    form.ExcelObj(application);
  };

  // A login the command did not ask for is refused.
  ui_->onModal("frmLogin", [](ui::Form& f) { dynamic_cast<frmLogin&>(f).cmdCancel.click(); });
  leaveProxyFormUnchanged();

  bars_ = std::make_unique<MemoryCommandBars>(*ui_);
  addin_ = std::make_unique<Connect>(ctx_, *bars_, std::move(forms));
  RegisterDeliveryReportForm(*addin_, ctx_);
  RegisterSchedulerForm(*addin_, ctx_);
  RegisterFillForm(*addin_, ctx_);
  const std::size_t boxesBefore = ui_->boxes().size();
  addin_->AddinInstance_OnConnection(*app_);
  connected_ = ui_->boxes().size() == boxesBefore;
  if (!connected_) ui_->warn("the add-in did not start");
}

Session::~Session() {
  addin_.reset();
  bars_.reset();
}

AddinForms& Session::forms() {
  return addin_->forms();
}

void Session::leaveProxyFormUnchanged() {
  ConsoleUi& console = *ui_;
  ui_->onModal("frmProxySettings", [&console](ui::Form& f) {
    console.warn("the proxy settings are not changed here: use `vlrs proxy`");
    console.declineNextQuestion();
    dynamic_cast<frmProxySettings&>(f).cmdCancel.click();
  });
}

void Session::clickMenu(std::string_view caption) {
  MemoryCommandBar& bar = bars_->menuBar();
  auto& menu = dynamic_cast<MemoryCommandBarPopup&>(bar.controlAt(bar.controlCount() - 1));
  MemoryCommandBarButton* item = menu.itemByCaption(caption);
  if (item != nullptr) item->click();
  ctx_.collectUnloadedForms();
}

void Session::answerLogins(std::string user, std::string password) {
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
  if (ctx_.state.IsLoggedIn) return true;
  const auto reply = http_->lastReply(kPageLoginCheck);
  if (reply && reply->empty()) {
    ui_->warn("no reply from the gateway at " + ctx_.state.BaseURL);
  } else {
    ui_->warn("not logged in");
  }
  return false;
}

}  // namespace vlrs::cli
