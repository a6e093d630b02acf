#pragma once
// What with_local_gateway.sh hands a test run under Wine: the local gateway's port (the Linux-built
// gateway on loopback) and a tinyproxy with basic authentication in front of it.
#include <cstdlib>
#include <string>

namespace vlrs::testing {

struct LocalGatewayEnv {
  int gatewayPort = 0;
  int proxyPort = 0;
  std::string proxyUser;
  std::string proxyPassword;
  bool valid() const { return gatewayPort != 0 && proxyPort != 0; }
};

inline LocalGatewayEnv LocalGatewayFromEnvironment() {
  auto text = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  LocalGatewayEnv env;
  env.gatewayPort = std::atoi(text("VLRS_TEST_GATEWAY_PORT").c_str());
  env.proxyPort = std::atoi(text("VLRS_TEST_PROXY_PORT").c_str());
  env.proxyUser = text("VLRS_TEST_PROXY_USER");
  env.proxyPassword = text("VLRS_TEST_PROXY_PASSWORD");
  return env;
}

}  // namespace vlrs::testing
