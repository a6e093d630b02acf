/*
 * Builds the add-in from its desktop adapters and turns command addresses into clicks on buttons
 * held in memory. An address is split by prefix, its key is looked up as a caption in the command
 * tables, and the button with that caption is clicked. Finding a button connects the add-in first,
 * so asking for a state connects it just as running a command does. Commands and state queries are
 * both turned away while busy, because exchanges pump events and new calls can arrive in the
 * middle of one.
 */
#include "calc/calc_session.h"

#include "addin/addin.h"
#include "calc/addon_commands.h"
#include "calc/awt_ui.h"
#include "calc/calc_host.h"
#include "calc/worker_http_client.h"
#include "fill/application_factory.h"
#include "host/memory_command_bars.h"
#include "platform/curl_http_client.h"
#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "platform/system_clock.h"
#include "platform/user_dirs.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "ui/headless_ui.h"

namespace vlrs::calc {

namespace {

// The fill opens its source workbook in a hidden application of its own.
class HiddenCalcFactory : public ApplicationFactory {
 public:
  explicit HiddenCalcFactory(uno::Reference<uno::XComponentContext> ctx) : ctx_(std::move(ctx)) {}
  std::unique_ptr<Application> create() override { return std::make_unique<CalcApplication>(ctx_, true); }

 private:
  uno::Reference<uno::XComponentContext> ctx_;
};

// The worker thread's client pumps nothing: the main thread pumps while it waits.
class WorkerSideHttp : public HttpClient {
 public:
  explicit WorkerSideHttp(const GlobalState& state) : curl_(state, quiet_) {}
  HttpReply post(std::string_view page, std::string_view body) override { return curl_.post(page, body); }
  HttpReply get(std::string_view address) override { return curl_.get(address); }

 private:
  // Declared before curl_ because curl_ is constructed with a reference to it; members are built
  // in declaration order.
  ui::HeadlessUi quiet_;
  CurlHttpClient curl_;
};

// Returns an empty view for an unknown key, which callers treat as "no such command". The auto
// parameter makes this a template, so one helper serves both the menu and the toolbar table.
std::string_view CaptionOf(std::string_view key, const auto& table) {
  for (const AddonCommand& c : table) {
    if (c.key == key) return c.caption;
  }
  return {};
}

}  // namespace

// Ownership of the Ui moves into the adapters and on into the add-in; ui_ stays behind as a plain
// pointer for pumping events and closing forms.
CalcSession::CalcSession(uno::Reference<uno::XComponentContext> ctx) : uno_(std::move(ctx)) {
  auto ui = std::make_unique<AwtUi>(uno_);
  ui_ = ui.get();
  bars_ = std::make_unique<MemoryCommandBars>(*ui_);
  const std::filesystem::path configDir = UserConfigDir();

  AddinAdapters adapters;
  adapters.ui = std::move(ui);
  adapters.http = [this](Context& c) -> std::unique_ptr<HttpClient> {
    AwtUi& awt = *ui_;
    auto worker = std::make_unique<WorkerHttpClient>(std::make_unique<WorkerSideHttp>(c.state),
                                                     [&awt] { awt.pumpEvents(); });
    // The caller owns the client; this pointer only lets busy() ask whether an exchange is active.
    worker_ = worker.get();
    return worker;
  };
  adapters.journal = OpenUserSendJournal;
  adapters.doNotSend = std::make_shared<DoNotSendSource>();
  adapters.doNotSend->open = OpenUserDoNotSendList;
  adapters.settings = std::make_unique<IniSettingsStore>(configDir);
  adapters.secrets = std::make_unique<SodiumSecretProtector>(configDir);
  adapters.clock = std::make_unique<SystemClock>();
  adapters.application = std::make_unique<CalcApplication>(uno_, false);
  adapters.applicationFactory = std::make_shared<HiddenCalcFactory>(uno_);
  adapters.commandBars = [this](Context&) -> CommandBars& { return *bars_; };
  adapters.gatewayOverride = GatewayOverrideFromEnvironment();
  // Comes last because it consumes the adapters, so each one has to be filled in before.
  addin_ = BuildAddin(std::move(adapters));
}

CalcSession::~CalcSession() {
  // Disconnects while the bars still exist, then drops the add-in before them, since its
  // commandBars adapter hands out a reference to *bars_.
  if (addin_) addin_->disconnect();
  addin_.reset();
  bars_.reset();
}

bool CalcSession::connect() {
  if (!connected_) {
    // Set before the call so that a command arriving during connectToHost does not connect a
    // second time.
    connected_ = true;
    addin_->connectToHost();
  }
  return true;
}

MemoryCommandBarButton* CalcSession::button(std::string_view command) {
  connect();
  if (command.starts_with(kMenuPrefix)) {
    const std::string_view caption = CaptionOf(command.substr(kMenuPrefix.size()), kMenuCommands);
    MemoryCommandBar& bar = bars_->menuBar();
    if (caption.empty() || bar.controlCount() < 2) return nullptr;
    // Positions count from 1, so this is the control just before the last one. With two controls
    // it is position 1, which is why fewer than two is refused above.
    auto* menu = dynamic_cast<MemoryCommandBarPopup*>(&bar.controlAt(bar.controlCount() - 1));
    return menu != nullptr ? menu->itemByCaption(caption) : nullptr;
  }
  if (command.starts_with(kToolbarPrefix)) {
    const std::string_view caption = CaptionOf(command.substr(kToolbarPrefix.size()), kToolbarCommands);
    MemoryCommandBar* bar = bars_->bar(addin_->context().state.ResellerDomain);
    if (caption.empty() || bar == nullptr) return nullptr;
    for (int i = 1; i <= bar->controlCount(); ++i) {
      auto* b = dynamic_cast<MemoryCommandBarButton*>(&bar->controlAt(i));
      if (b != nullptr && b->caption() == caption) return b;
    }
  }
  return nullptr;
}

bool CalcSession::busy() const {
  return busy_ || worker_->active();
}

bool CalcSession::enabled(std::string_view command) {
  if (busy()) return false;
  MemoryCommandBarButton* b = button(command);
  return b != nullptr && b->enabled() && b->visible();
}

void CalcSession::run(std::string_view command) {
  if (busy()) return;
  MemoryCommandBarButton* b = button(command);
  if (b == nullptr || !b->enabled()) return;
  // From here on, commands arriving through pumped events are dropped. The guard below clears the
  // flag when click() returns and also when it throws, after finished windows and unloaded forms
  // are collected.
  busy_ = true;
  struct Done {
    CalcSession& s;
    ~Done() {
      s.ui_->collectFinished();
      s.addin_->context().collectUnloadedForms();
      s.busy_ = false;
    }
  } done{*this};
  b->click();
}

void CalcSession::cancel() {
  // Only sets a flag and returns at once; the caller can't assume that the send has ended.
  addin_->context().state.CancelRequested = true;
}

void CalcSession::shutdown() {
  cancel();
  ui_->closeAll();
}

}  // namespace vlrs::calc
