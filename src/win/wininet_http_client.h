#pragma once
#include <string>
#include <string_view>

#include "ports/http_client.h"
#include "shell/global_state.h"
#include "ui/ui_port.h"

namespace vlrs::win {

// The gateway transport over the Windows Internet client (WinINet). Reads the connection mode, the
// proxy and the gateway address from the state at every call. The request runs on a worker thread
// while the calling thread lets the user interface run its events every 50 ms. Connect time-out 30 s,
// 60 s without a byte cuts the transfer; nothing comes from or goes to the cache. An answer with an
// HTTP status other than 2xx is no reply: the call gives no text, only that status. Neither call throws.
class WinInetHttpClient : public HttpClient {
 public:
  WinInetHttpClient(const GlobalState& state, ui::Ui& ui) : state_(state), ui_(ui) {}

  // POST to scheme://GatewayHost[:GatewayPort]/pagePath of the body's Windows-1252 bytes as they stand.
  // Modes: 0 = the system's proxy setting, 1 = direct, 3 = the proxy ProxyName:ProxyPort with
  // ProxyUserName and ProxyUserPWD; any other mode sends nothing and gives an empty reply.
  HttpReply post(std::string_view pagePath, std::string_view body) override;
  // GET of the full address, always through the system's proxy setting.
  HttpReply get(std::string_view address) override;

 private:
  const GlobalState& state_;
  ui::Ui& ui_;
};

}  // namespace vlrs::win
