#pragma once
// The built local gateway as a child process for a whole suite, and its /_sim/ control paths: faults,
// reset, the recorded replies and the sent messages.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "integration/account/gateway_sim_process.h"

namespace vlrs::testing {

class LocalGatewayControl {
 public:
  // Extra arguments after "--listen 127.0.0.1:0".
  explicit LocalGatewayControl(std::vector<std::string> args);

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return process_.baseUrl(); }

  // Back to the accounts as started; no faults, nothing sent or recorded.
  void reset() const;
  // The next request of `page` ("SMS_Excel/LoginCheck.asp", or "*") gets the fault: kind "empty",
  // "error", "status" (with `text`), "http500", "cut" or "delay" (with `delayMs`).
  void setFault(std::string_view page, std::string_view kind, std::string_view text = {},
                int delayMs = 0) const;
  // The exact bytes the gateway meant to send for the last request (also when a fault cut them).
  std::string lastReply() const;
  // The exact bytes of the last request's body.
  std::string lastBody() const;
  // How many recipients' messages the gateway has taken.
  std::size_t outboxSize() const;

 private:
  std::string get(const std::string& path) const;
  int port() const;

  GatewaySimProcess process_;
};

}  // namespace vlrs::testing
