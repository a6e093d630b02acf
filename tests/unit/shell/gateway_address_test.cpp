/*
 * Checks how the gateway's address is found and stored. ParseGatewayAddress splits a URL into
 * scheme, host and port, and ApplyGatewayAddress writes these and the base URL into the context's
 * state, from the override if one is set and otherwise from the built-in host.
 * GatewayOverrideFromEnvironment reads such an override from an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "support/env_var.h"

namespace vlrs {
namespace {

struct ParseCase {
  std::string url;
  GatewayAddress address;
};

TEST(GatewayAddressTest, ReadsHttpAndHttpsAddresses) {
  // The scheme is lowered to "http" while the host keeps its case. A missing port gives 0, one
  // closing slash is dropped, and an IPv6 host keeps its brackets.
  const std::vector<ParseCase> cases = {
      {"http://127.0.0.1:8080", {"http", "127.0.0.1", 8080}},
      {"https://gw.example.net", {"https", "gw.example.net", 0}},
      {"http://gw.example.net:81/", {"http", "gw.example.net", 81}},
      {"HTTP://Gw.Example.Net", {"http", "Gw.Example.Net", 0}},
      {"http://[::1]:9000", {"http", "[::1]", 9000}},
      {"http://localhost:65535", {"http", "localhost", 65535}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGatewayAddress(c.url), c.address) << c.url;
}

TEST(GatewayAddressTest, RefusesAnythingElse) {
  // A written port must lie in 1 to 65535. Port 0 is refused, as it would look the same as no port
  // in the result.
  for (const char* bad : {"", "127.0.0.1:8080", "ftp://host", "http://", "http://:80", "http://host:",
                          "http://host:0", "http://host:65536", "http://host:80x", "http://host/path",
                          "http://host/?q=1", "http://user@host", "http://ho st", "http://host#frag",
                          "http://[::1", "http://[::1]x", "file:///etc/passwd", "http://-host"}) {
    try {
      ParseGatewayAddress(bad);
      ADD_FAILURE() << "accepted \"" << bad << '"';
    } catch (const RuntimeError& e) {
      EXPECT_NE(e.description().find("expected http://host[:port]"), std::string::npos) << e.description();
    }
  }
}

TEST(GatewayAddressTest, BuiltInHostGivesAPlainHttpBaseAddress) {
  Context ctx(BuildConstants{"sms-gateway.example.net", "reseller.example.net", "", ""});
  ApplyGatewayAddress(ctx);
  EXPECT_EQ(ctx.state.GatewayHost, "sms-gateway.example.net");
  EXPECT_EQ(ctx.state.GatewayScheme, "http");
  EXPECT_EQ(ctx.state.GatewayPort, 0);
  EXPECT_EQ(ctx.state.BaseURL, "http://sms-gateway.example.net");
}

TEST(GatewayAddressTest, AnOverrideReplacesTheBuiltInHost) {
  Context ctx(BuildConstants{"sms-gateway.example.net", "reseller.example.net", "", ""});
  ctx.setGatewayOverride("http://127.0.0.1:18080/");
  ApplyGatewayAddress(ctx);
  EXPECT_EQ(ctx.state.GatewayHost, "127.0.0.1");
  EXPECT_EQ(ctx.state.GatewayPort, 18080);
  EXPECT_EQ(ctx.state.BaseURL, "http://127.0.0.1:18080");

  // The second address has no port, so the 18080 of the first must go back to 0 and not linger in
  // the base URL.
  ctx.setGatewayOverride("https://gw.example.net");
  ApplyGatewayAddress(ctx);
  EXPECT_EQ(ctx.state.GatewayScheme, "https");
  EXPECT_EQ(ctx.state.GatewayPort, 0);
  EXPECT_EQ(ctx.state.BaseURL, "https://gw.example.net");
}

TEST(GatewayAddressTest, ABadOverrideChangesNothing) {
  Context ctx(BuildConstants{"sms-gateway.example.net", "reseller.example.net", "", ""});
  ApplyGatewayAddress(ctx);
  ctx.setGatewayOverride("gopher://x");
  // The address is parsed before the state is touched, so the earlier base URL outlives the error.
  EXPECT_THROW(ApplyGatewayAddress(ctx), RuntimeError);
  EXPECT_EQ(ctx.state.BaseURL, "http://sms-gateway.example.net");
}

TEST(GatewayAddressTest, TheEnvironmentVariableGivesTheOverride) {
  testing::SetEnvVar(kGatewayUrlVariable, "http://127.0.0.1:9");
  EXPECT_EQ(GatewayOverrideFromEnvironment(), "http://127.0.0.1:9");
  // A variable set to an empty text counts as no override, not as an empty address.
  testing::SetEnvVar(kGatewayUrlVariable, "");
  EXPECT_EQ(GatewayOverrideFromEnvironment(), std::nullopt);
  testing::SetEnvVar(kGatewayUrlVariable, nullptr);
  EXPECT_EQ(GatewayOverrideFromEnvironment(), std::nullopt);
}

}  // namespace
}  // namespace vlrs
