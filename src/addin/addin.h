#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/send_journal.h"
#include "host/command_bars.h"
#include "host/host.h"
#include "ports/clock.h"
#include "ports/http_client.h"
#include "ports/random.h"
#include "ports/secret_protector.h"
#include "ports/settings_store.h"
#include "shell/build_constants.h"
#include "submit/do_not_send_check.h"
#include "ui/ui_port.h"

namespace vlrs {

class ApplicationFactory;
class Connect;
class Context;

// What a front end (console, desktop window, a spreadsheet program's extension, tests) brings to the
// add-in: its own screen, transport, stores and spreadsheet application. The add-in wires the rest the
// same way for all of them. Members marked "required" must be set; the others have a default.
struct AddinAdapters {
  using HttpMaker = std::function<std::unique_ptr<HttpClient>(Context&)>;
  using HttpDecorator = std::function<std::unique_ptr<HttpClient>(std::unique_ptr<HttpClient>)>;
  using CommandBarsMaker = std::function<CommandBars&(Context&)>;
  using JournalOpener = std::function<std::unique_ptr<SendJournal>()>;

  std::unique_ptr<ui::Ui> ui;                              // required
  HttpMaker http;                                          // required: the transport to the gateway
  std::unique_ptr<SettingsStore> settings;                 // required
  std::unique_ptr<SecretProtector> secrets;                // required
  std::unique_ptr<Clock> clock;                            // required
  std::unique_ptr<Application> application;                // required: the application the add-in connects to
  std::shared_ptr<ApplicationFactory> applicationFactory;  // required: the fill form's hidden one
  // The host's menu bar and toolbars, made once the Context stands; they must outlive the add-in.
  CommandBarsMaker commandBars;  // required
  // The send journal in front of the transport; empty: no journal.
  JournalOpener journal;
  // The do-not-send list the send engines read; empty: nothing is listed.
  std::shared_ptr<DoNotSendSource> doNotSend;
  // Put around the journaled transport (a recorder that also sees the journal's own replies).
  HttpDecorator outerHttp;
  std::unique_ptr<Random> random;              // default: StdRandom
  std::optional<std::string> gatewayOverride;  // a valid gateway address, or the built-in gateway
  BuildConstants constants = DefaultBuildConstants();
};

// The add-in as one object: the Context with every port, the forms' registrations, the send engines
// and the add-in object (Connect) on the host's command bars. Connect goes before the Context.
class Addin {
 public:
  Addin(std::unique_ptr<Context> ctx, std::unique_ptr<Connect> connect, Application& application);
  ~Addin();
  Addin(const Addin&) = delete;
  Addin& operator=(const Addin&) = delete;

  Context& context() const { return *ctx_; }
  Connect& connect() const { return *connect_; }
  Application& application() const { return application_; }

  // The host's connection entry: prepares the state and builds the menu and toolbar.
  void connectToHost();
  // The host's disconnection entry, then the add-in object goes (before the host's command bars);
  // the Context stays until this object goes. Safe to call twice.
  void disconnect();

 private:
  std::unique_ptr<Context> ctx_;
  std::unique_ptr<Connect> connect_;
  Application& application_;
  bool connected_ = false;
};

// Builds the add-in from a front end's adapters. Throws std::invalid_argument when a required
// adapter is missing.
std::unique_ptr<Addin> BuildAddin(AddinAdapters adapters);

}  // namespace vlrs
