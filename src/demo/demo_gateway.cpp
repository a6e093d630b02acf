/*
 * Runs a simulated gateway with a single account behind an Impl pointer, so that the header needs
 * none of the simulator's types. The constructor only prepares the account; start() makes it
 * listen.
 */
#include "demo/demo_gateway.h"

#include <utility>

#include "gateway_sim.h"

namespace vlrs::demo {

struct DemoGateway::Impl {
  explicit Impl(sim::SimOptions options) : gateway(std::move(options)) {}
  sim::GatewaySim gateway;
};

DemoGateway::DemoGateway(std::string resellerDomain, std::string user, std::string password,
                         long long credits) {
  sim::SimOptions options;
  options.resellerDomain = std::move(resellerDomain);
  sim::SimAccount account;
  account.user = std::move(user);
  account.password = std::move(password);
  account.balance = credits;
  options.accounts.push_back(std::move(account));
  impl_ = std::make_unique<Impl>(std::move(options));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
DemoGateway::~DemoGateway() = default;

void DemoGateway::start() {
  // Port 0 lets the system pick a free port; baseUrl() tells which.
  impl_->gateway.start("127.0.0.1", 0);
}

void DemoGateway::stop() {
  impl_->gateway.stop();
}

std::string DemoGateway::baseUrl() const {
  return impl_->gateway.baseUrl();
}

std::vector<DemoGateway::Message> DemoGateway::outbox() const {
  std::vector<Message> out;
  for (const sim::OutboxMessage& m : impl_->gateway.outbox()) out.push_back({m.number, m.text});
  return out;
}

}  // namespace vlrs::demo
