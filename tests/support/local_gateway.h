#pragma once
// The local gateway as a child process together with its /_sim/ control paths.
#include <string>
#include <vector>

#include "support/gateway_process.h"
#include "support/sim_control.h"

namespace vlrs::testing {

class LocalGateway : public GatewayProcess, public SimControl {
 public:
  // Extra arguments after "--listen 127.0.0.1:0".
  explicit LocalGateway(std::vector<std::string> args, bool keepStderr = false)
      : GatewayProcess(std::move(args), keepStderr), SimControl(GatewayProcess::port()) {}
};

}  // namespace vlrs::testing
