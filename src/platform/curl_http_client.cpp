#include "platform/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "base/cp1252.h"

namespace vlrs {

namespace {

constexpr const char* kUserAgent = "i20x57040";
constexpr long kConnectTimeoutSeconds = 30;
constexpr int kPumpIntervalMs = 50;
constexpr long kMaxRedirects = 10;

enum class ConnectionMode { SystemConfiguration, Direct, NamedProxy };

std::optional<ConnectionMode> ModeOf(std::int16_t proxyType) {
  switch (proxyType) {
    case 0:
      return ConnectionMode::SystemConfiguration;
    case 1:
      return ConnectionMode::Direct;
    case 3:
      return ConnectionMode::NamedProxy;
    default:
      return std::nullopt;
  }
}

bool GlobalInitDone() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
  void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

// Collects the reply bytes; a failure to store them cuts the transfer (libcurl must not see an
// exception).
size_t AppendReply(char* data, size_t size, size_t count, void* userdata) {
  auto* reply = static_cast<std::string*>(userdata);
  const size_t bytes = size * count;
  try {
    reply->append(data, bytes);
  } catch (...) {
    return 0;
  }
  return bytes;
}

bool AddHeader(HeaderList& list, const char* line) {
  // The head stays the same once the list has one.
  curl_slist* head = curl_slist_append(list.get(), line);
  if (!head) return false;
  if (!list) list.reset(head);
  return true;
}

// A host with a colon is an IPv6 literal and needs brackets in an address.
std::string HostForUrl(const std::string& host) {
  if (host.find(':') != std::string::npos && (host.empty() || host.front() != '[')) {
    return "[" + host + "]";
  }
  return host;
}

// Options every request shares.
void SetCommonOptions(CURL* easy, std::string& reply, const LowSpeedRule& lowSpeed) {
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendReply);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeed.bytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, lowSpeed.seconds);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed as the platform's Internet client does by default.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
}

// Mode 0 leaves libcurl's proxy options unset, so it takes http_proxy, https_proxy and no_proxy from
// the environment at every transfer.
void SetConnectionMode(CURL* easy, ConnectionMode mode, const GlobalState& state, std::string& proxyAddress) {
  switch (mode) {
    case ConnectionMode::SystemConfiguration:
      return;
    case ConnectionMode::Direct:
      curl_easy_setopt(easy, CURLOPT_PROXY, "");
      return;
    case ConnectionMode::NamedProxy:
      proxyAddress = state.ProxyName + ":" + std::to_string(state.ProxyPort);
      curl_easy_setopt(easy, CURLOPT_PROXY, proxyAddress.c_str());
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
      if (!state.ProxyUserName.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, state.ProxyUserName.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, state.ProxyUserPWD.c_str());
      }
      return;
  }
}

// Runs the transfer through a multi handle so the user interface keeps running its events. True only
// when the whole reply arrived: a transfer cut short (the connection lost mid-body, a minute under the
// low-speed rule) is no reply at all, because callers would otherwise read half a balance or half a report as
// if it were whole, and a send whose answer was lost would not warn that it may have gone.
bool RunTransfer(CURL* easy, ui::Ui& ui) {
  MultiHandle multi(curl_multi_init());
  if (!multi) return false;
  if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK) return false;
  bool complete = false;
  try {
    int running = 1;
    while (running > 0) {
      if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
      if (running > 0 && curl_multi_poll(multi.get(), nullptr, 0, kPumpIntervalMs, nullptr) != CURLM_OK)
        break;
      ui.pumpEvents();
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) complete = msg->data.result == CURLE_OK;
    }
  } catch (...) {
    // An event handler let an error out; the transfer did not finish.
  }
  curl_multi_remove_handle(multi.get(), easy);
  return complete;
}

}  // namespace

// A whole answer: its body is the reply when its status is 2xx; any other status (an error page) is
// kept for the callers' no-reply text.
HttpReply CurlHttpClient::finish(void* easy, const std::string& reply) {
  long status = 0;
  curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return HttpReply::FailedStatus(static_cast<int>(status));
  return Cp1252ToUtf8(reply);
}

HttpReply CurlHttpClient::post(std::string_view pagePath, std::string_view body) {
  std::string reply;
  try {
    const auto mode = ModeOf(state_.ProxyType);
    if (!mode || !GlobalInitDone()) return {};
    EasyHandle easy(curl_easy_init());
    if (!easy) return {};

    const std::string scheme = state_.GatewayScheme.empty() ? "http" : state_.GatewayScheme;
    std::string url = scheme + "://" + HostForUrl(state_.GatewayHost);
    if (state_.GatewayPort != 0) url += ":" + std::to_string(state_.GatewayPort);
    url += "/";
    url += Utf8ToCp1252(pagePath);

    HeaderList headers;
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    if (!AddHeader(headers, "Content-Type: application/x-www-form-urlencoded") ||
        !AddHeader(headers, "Expect:")) {
      return {};
    }

    SetCommonOptions(easy.get(), reply, lowSpeed_);
    std::string proxyAddress;
    SetConnectionMode(easy.get(), *mode, state_, proxyAddress);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());

    if (!RunTransfer(easy.get(), ui_)) return {};
    return finish(easy.get(), reply);
  } catch (...) {
    return {};
  }
}

HttpReply CurlHttpClient::get(std::string_view address) {
  std::string reply;
  try {
    if (!GlobalInitDone()) return {};
    EasyHandle easy(curl_easy_init());
    if (!easy) return {};

    const std::string url = Utf8ToCp1252(address);
    HeaderList headers;
    if (!AddHeader(headers, "Cache-Control: no-cache")) return {};

    SetCommonOptions(easy.get(), reply, lowSpeed_);
    std::string proxyAddress;
    SetConnectionMode(easy.get(), ConnectionMode::SystemConfiguration, state_, proxyAddress);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());

    if (!RunTransfer(easy.get(), ui_)) return {};
    return finish(easy.get(), reply);
  } catch (...) {
    return {};
  }
}

}  // namespace vlrs
