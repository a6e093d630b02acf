#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

class Context;

// The environment variable that replaces the built-in gateway address.
inline constexpr const char* kGatewayUrlVariable = "VLRS_GATEWAY_URL";

struct GatewayAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // "127.0.0.1", "gw.example.net", "[::1]"
  int port = 0;        // 0 = the scheme's default port
  bool operator==(const GatewayAddress&) const = default;
};

// Parses "http://host", "https://host", each with an optional ":port" and an optional final "/".
// Anything else (other schemes, paths, queries, user names, bad ports) throws RuntimeError with a
// description that names the expected form.
GatewayAddress ParseGatewayAddress(std::string_view url);

// "http://127.0.0.1:8080"; the port only when it is not 0.
std::string GatewayBaseUrl(const GatewayAddress& a);

// Sets GatewayHost, GatewayScheme, GatewayPort and BaseURL from the context's gateway override, or
// from the built-in host ("http://" + GatewayHost, port 0) when there is none. Throws RuntimeError for
// an override that is not a gateway address.
void ApplyGatewayAddress(Context& ctx);

// The value of VLRS_GATEWAY_URL, nothing when unset or empty.
std::optional<std::string> GatewayOverrideFromEnvironment();

}  // namespace vlrs
