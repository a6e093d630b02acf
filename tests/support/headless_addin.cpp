/*
 * Assembles the whole add-in from in-memory adapters and the curl transport, keeping raw pointers
 * to adapters whose ownership goes to BuildAddin so that tests can inspect them. The HTTP client,
 * journal and command bars are handed over as callbacks, and the journal pointer stays null until
 * its callback runs. The command bars remain owned here and reach the add-in by reference, so they
 * must outlive it.
 */
#include "support/headless_addin.h"

#include <deque>
#include <utility>

#include "fill/application_factory.h"
#include "platform/curl_http_client.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "shell/context.h"

namespace vlrs::testing {

namespace {

// Keeps the proxy password as it stands: the tests that need the real protector use a config folder.
class PlainSecretProtector : public SecretProtector {
 public:
  std::string protect(std::string_view secret) override { return "plain:" + std::string(secret); }
  std::optional<std::string> unprotect(std::string_view stored) override {
    // The prefix is six characters long: "plain:abc" gives "abc", and text without the prefix
    // gives no value.
    if (stored.substr(0, 6) != "plain:") return std::nullopt;
    return std::string(stored.substr(6));
  }
};

}  // namespace

HeadlessAddin::HeadlessAddin(const HeadlessAddinOptions& options) {
  auto uiPort = std::make_unique<ui::HeadlessUi>();
  ui = uiPort.get();
  auto application = std::make_unique<MemoryApplication>();
  app = application.get();
  auto settingsStore = std::make_unique<MemorySettingsStore>();
  settings = settingsStore.get();
  // The bars refer to the screen object itself, which stays at the same address when uiPort is
  // moved into the adapters.
  bars = std::make_unique<MemoryCommandBars>(*ui);

  AddinAdapters adapters;
  adapters.ui = std::move(uiPort);
  adapters.http = [](Context& c) { return std::make_unique<CurlHttpClient>(c.state, c.ui()); };
  // Capturing this lets the callback publish the journal it makes; a second call would point the
  // member at the newer one.
  adapters.journal = [this]() -> std::unique_ptr<SendJournal> {
    auto j = std::make_unique<MemorySendJournal>();
    journal = j.get();
    return j;
  };
  adapters.settings = std::move(settingsStore);
  adapters.secrets = std::make_unique<PlainSecretProtector>();
  adapters.clock = std::make_unique<FixedClock>(options.now);
  adapters.random = std::make_unique<ScriptedRandom>(std::deque<double>{options.random});
  adapters.application = std::move(application);
  adapters.applicationFactory = std::make_shared<MemoryApplicationFactory>(nullptr);
  adapters.commandBars = [this](Context&) -> CommandBars& { return *bars; };
  adapters.gatewayOverride = options.gatewayUrl;
  addin = BuildAddin(std::move(adapters));
}

HeadlessAddin::~HeadlessAddin() {
  // The add-in goes first because it was given a reference to the bars.
  addin.reset();
  bars.reset();
}

MemoryCommandBarButton* HeadlessAddin::menuItem(std::string_view caption) const {
  MemoryCommandBar& bar = bars->menuBar();
  // With no controls the index controlCount() - 1 below would be out of range. The menu is taken
  // to be the last control; one of another type gives null.
  if (bar.controlCount() == 0) return nullptr;
  auto* menu = dynamic_cast<MemoryCommandBarPopup*>(&bar.controlAt(bar.controlCount() - 1));
  return menu == nullptr ? nullptr : menu->itemByCaption(caption);
}

bool HeadlessAddin::clickMenu(std::string_view caption) {
  MemoryCommandBarButton* item = menuItem(caption);
  if (item == nullptr) return false;
  item->click();
  ctx().collectUnloadedForms();
  return true;
}

}  // namespace vlrs::testing
