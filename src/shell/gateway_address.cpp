/*
 * Turns a gateway URL into scheme, host and port, and back into a base URL. ApplyGatewayAddress
 * writes the result to the shared state, taking either the context's override or the built-in
 * host. Parsing reports each refusal by throwing through Reject, so a returned address has passed
 * every check here.
 */
#include "shell/gateway_address.h"

#include <cstdlib>

#include "base/runtime_error.h"
#include "base/text.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr int kErrInvalidArgument = 5;

[[noreturn]] void Reject(std::string_view url, std::string_view why) {
  throw RuntimeError(kErrInvalidArgument, "The gateway address \"" + std::string(url) + "\" is not valid (" +
                                              std::string(why) +
                                              "); expected http://host[:port] or https://host[:port].");
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsHexOrColon(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

}  // namespace

GatewayAddress ParseGatewayAddress(std::string_view url) {
  GatewayAddress a;
  std::string_view rest;
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) Reject(url, "no http:// or https:// in front");
  a.scheme = ToLowerAscii(url.substr(0, sep));
  if (a.scheme != "http" && a.scheme != "https") Reject(url, "only http and https are supported");
  rest = url.substr(sep + 3);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.find_first_of("/?#") != std::string_view::npos)
    Reject(url, "a path, query or fragment is not allowed");
  if (rest.find('@') != std::string_view::npos) Reject(url, "a user name is not allowed");

  std::string_view host;
  std::string_view port;
  // Brackets are handled first because the colons inside an IPv6 address would otherwise be taken
  // for the start of the port.
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) Reject(url, "an IPv6 address needs a closing \"]\"");
    // The host keeps its brackets, so GatewayBaseUrl can append a port without ambiguity: "[::1]"
    // and 8080 give "[::1]:8080".
    host = rest.substr(0, close + 1);
    const auto inner = host.substr(1, host.size() - 2);
    if (inner.empty()) Reject(url, "the host is empty");
    for (const char c : inner) {
      if (!IsHexOrColon(c)) Reject(url, "the IPv6 address holds a character it cannot");
    }
    const auto after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') Reject(url, "unexpected text after the host");
      port = after.substr(1);
      if (port.empty()) Reject(url, "the port is empty");
    }
  } else {
    const auto colon = rest.find(':');
    // Without a colon the count is npos, and substr takes the whole rest.
    host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = rest.substr(colon + 1);
      // Refused here because further down an empty port means that none was given.
      if (port.empty()) Reject(url, "the port is empty");
    }
    if (host.empty()) Reject(url, "the host is empty");
    for (const char c : host) {
      if (!IsHostChar(c)) Reject(url, "the host holds a character a host name cannot");
    }
    if (host.front() == '.' || host.front() == '-' || host.back() == '-')
      Reject(url, "the host name is malformed");
  }
  if (!port.empty()) {
    // Five digits bound p at 99999, so the sum below cannot overflow an int. Leading zeros count
    // too: "00080" reads as 80, "000080" is refused.
    if (port.size() > 5) Reject(url, "the port must be 1 to 65535");
    int p = 0;
    for (const char c : port) {
      if (c < '0' || c > '9') Reject(url, "the port must be a number");
      p = p * 10 + (c - '0');
    }
    // Refusing 0 keeps that value free to mean "no port given".
    if (p < 1 || p > 65535) Reject(url, "the port must be 1 to 65535");
    a.port = p;
  }
  a.host = std::string(host);
  return a;
}

std::string GatewayBaseUrl(const GatewayAddress& a) {
  std::string out = a.scheme + "://" + a.host;
  if (a.port != 0) out += ":" + std::to_string(a.port);
  return out;
}

void ApplyGatewayAddress(Context& ctx) {
  GlobalState& s = ctx.state;
  if (const auto& override = ctx.gatewayOverride(); override && !override->empty()) {
    // Parsed before the first write, so an override that throws leaves the state's gateway fields
    // as they were.
    const GatewayAddress a = ParseGatewayAddress(*override);
    s.GatewayScheme = a.scheme;
    s.GatewayHost = a.host;
    s.GatewayPort = a.port;
    s.BaseURL = GatewayBaseUrl(a);
    return;
  }
  s.GatewayScheme = "http";
  s.GatewayHost = ctx.constants().gatewayHost;
  s.GatewayPort = 0;
  s.BaseURL = "http://" + s.GatewayHost;
}

std::optional<std::string> GatewayOverrideFromEnvironment() {
  const char* v = std::getenv(kGatewayUrlVariable);
  if (v == nullptr || *v == '\0') return std::nullopt;
  // Copied at once, since the buffer getenv returns may change with later changes to the
  // environment.
  return std::string(v);
}

}  // namespace vlrs
