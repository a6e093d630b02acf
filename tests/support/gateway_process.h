#pragma once
// The built local gateway as a child process for one test: started on an ephemeral loopback port,
// its base address read from the first line it prints, stopped when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vlrs::testing {

class GatewayProcess {
 public:
  // Extra arguments after "--listen 127.0.0.1:0". The child's stderr goes to /dev/null unless
  // `keepStderr`.
  explicit GatewayProcess(std::vector<std::string> args, bool keepStderr = false);
  ~GatewayProcess();
  GatewayProcess(const GatewayProcess&) = delete;
  GatewayProcess& operator=(const GatewayProcess&) = delete;

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return baseUrl_; }
  // The port of baseUrl(), 0 when the gateway did not start.
  int port() const { return port_; }

  void stop();

 private:
  void readFirstLine();

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string baseUrl_;
};

}  // namespace vlrs::testing
