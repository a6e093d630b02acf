/*
 * Assembles the add-in from a front end's adapters and passes the host's connect and disconnect
 * events on. BuildAddin checks the required adapters, fills a Context, stacks the HTTP transport,
 * installs the send engines, registers the forms on a Connect and hands both objects to an Addin.
 * The Addin's destructor disconnects too, so an explicit disconnect is optional.
 */
#include "addin/addin.h"

#include <stdexcept>

#include "account/connect.h"
#include "fill/application_factory.h"
#include "fill/frm_client_mno_map.h"
#include "fill/register_fill_form.h"
#include "gateway/journaling_http_client.h"
#include "reports/register_delivery_report_form.h"
#include "scheduler/register_scheduler_form.h"
#include "send/register_send_form.h"
#include "shell/context.h"
#include "submit/send_engines.h"

namespace vlrs {

namespace {

template <class T>
void Require(const T& adapter, const char* name) {
  // Smart pointers and std::function both test false when empty, so one template serves them all.
  if (!adapter) throw std::invalid_argument(std::string("the add-in needs the adapter ") + name);
}

}  // namespace

Addin::Addin(std::unique_ptr<Context> ctx, std::unique_ptr<Connect> connect, Application& application)
    : ctx_(std::move(ctx)), connect_(std::move(connect)), application_(application) {}

Addin::~Addin() {
  disconnect();
}

void Addin::connectToHost() {
  connect_->AddinInstance_OnConnection(application_);
  // Set only once the connection call has returned; if that throws, disconnect drops the Connect
  // without calling its disconnection entry.
  connected_ = true;
}

void Addin::disconnect() {
  // A null connect_ marks a finished disconnect, which makes the destructor's call harmless after
  // an explicit one. From then on connect() and connectToHost must not be used.
  if (!connect_) return;
  if (connected_) connect_->AddinInstance_OnDisconnection();
  connect_.reset();
}

std::unique_ptr<Addin> BuildAddin(AddinAdapters a) {
  Require(a.ui, "ui");
  Require(a.http, "http");
  Require(a.settings, "settings");
  Require(a.secrets, "secrets");
  Require(a.clock, "clock");
  Require(a.application, "application");
  Require(a.applicationFactory, "applicationFactory");
  Require(a.commandBars, "commandBars");

  auto ctx = std::make_unique<Context>(std::move(a.constants));
  ctx->setUi(std::move(a.ui));
  ctx->setSettings(std::move(a.settings));
  ctx->setSecrets(std::move(a.secrets));
  ctx->setClock(std::move(a.clock));
  ctx->setRandom(a.random ? std::move(a.random) : std::make_unique<StdRandom>());
  // Taken before the next line moves the pointer away and leaves a.application null.
  Application& application = *a.application;
  ctx->setApp(std::move(a.application));
  ctx->setGatewayOverride(std::move(a.gatewayOverride));

  SendChecks checks;
  checks.doNotSend = std::move(a.doNotSend);
  // The maker receives a Context that already has its screen, settings, secrets, clock and
  // application, but no transport yet.
  std::unique_ptr<HttpClient> http = a.http(*ctx);
  if (a.journal) {
    auto journaling = std::make_unique<JournalingHttpClient>(std::move(http), *ctx, std::move(a.journal));
    // Owned by the transport the Context keeps.
    checks.resend = journaling.get();
    http = std::move(journaling);
  }
  // Wrapped last, so a request passes the outer client first, then the journal if there is one,
  // then the transport.
  if (a.outerHttp) http = a.outerHttp(std::move(http));
  ctx->setHttp(std::move(http));

  InstallSendEngines(*ctx, std::move(checks));
  // The fill form opens its source workbook in an application of its own, never shown.
  UseApplicationFactory(*ctx, std::move(a.applicationFactory));

  auto connect = std::make_unique<Connect>(*ctx, a.commandBars(*ctx));
  RegisterSendForm(*connect, *ctx);
  RegisterDeliveryReportForm(*connect, *ctx);
  RegisterSchedulerForm(*connect, *ctx);
  RegisterFillForm(*connect, *ctx);
  return std::make_unique<Addin>(std::move(ctx), std::move(connect), application);
}

}  // namespace vlrs
