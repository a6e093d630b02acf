#pragma once
#include <string>
#include <string_view>

#include "ports/http_client.h"
#include "shell/global_state.h"
#include "ui/ui_port.h"

namespace vlrs {

// Below `bytesPerSecond` for `seconds`: the transfer ends as no reply.
struct LowSpeedRule {
  long bytesPerSecond = 64;
  long seconds = 60;
};

// The gateway transport over libcurl. Reads the connection mode, the proxy and the gateway address
// from the state at every call, so a change takes effect with the next request. Each call opens and
// closes its own handles and lets the user interface run its events (at least every 50 ms) while it
// waits. Connect time-out 30 s; a transfer slower than 64 bytes a second (both ways together) for
// 60 s is cut, so a server that trickles keeps nobody waiting while a large upload that moves stays
// alive. An answer with an HTTP status other than 2xx is no reply: the call gives no text, only that
// status. Certificates are always checked. Neither call throws.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient(const GlobalState& state, ui::Ui& ui, LowSpeedRule lowSpeed = {})
      : state_(state), ui_(ui), lowSpeed_(lowSpeed) {}

  // POST to scheme://GatewayHost[:GatewayPort]/pagePath of the body's Windows-1252 bytes as they stand
  // (libcurl reads them where they are).
  // Modes: 0 = the system's proxy configuration (http_proxy, https_proxy, no_proxy), 1 = direct,
  // 3 = the proxy ProxyName:ProxyPort with ProxyUserName and ProxyUserPWD; any other mode sends
  // nothing and gives an empty reply.
  HttpReply post(std::string_view pagePath, std::string_view body) override;
  // GET of the full address, always through the system's proxy configuration, never from a cache.
  HttpReply get(std::string_view address) override;

 private:
  static HttpReply finish(void* easy, const std::string& reply);

  const GlobalState& state_;
  ui::Ui& ui_;
  LowSpeedRule lowSpeed_;
};

}  // namespace vlrs
