/*
 * Posts a form to the gateway or fetches an address through WinINet while the user interface keeps
 * handling events. post and get open a session on the calling thread and hand the blocking calls
 * to RunWhilePumping, whose worker fills reply and failedStatus; the caller reads these only after
 * the worker is joined. Addresses and logins are converted from UTF-8 to Windows-1252 and replies
 * back again, while the body is sent as given. Neither method lets an exception out: a failure
 * gives an empty reply.
 */
#include "win/wininet_http_client.h"

// clang-format off
#include <windows.h>
#include <wininet.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "base/cp1252.h"

namespace vlrs::win {

namespace {

constexpr const char* kUserAgent = "i20x57040";
// Both limits are in milliseconds: 30 seconds to connect, and 60 seconds for the send and receive
// timeouts.
constexpr DWORD kConnectTimeoutMs = 30000;
constexpr DWORD kStallMs = 60000;
constexpr auto kPumpInterval = std::chrono::milliseconds(50);

// Type 0 takes the system's proxy settings, 1 connects directly and 3 uses the named proxy. Any
// other number gives nullopt, and post then returns before opening a session.
std::optional<DWORD> AccessTypeOf(std::int16_t proxyType) {
  switch (proxyType) {
    case 0:
      return INTERNET_OPEN_TYPE_PRECONFIG;
    case 1:
      return INTERNET_OPEN_TYPE_DIRECT;
    case 3:
      return INTERNET_OPEN_TYPE_PROXY;
    default:
      return std::nullopt;
  }
}

// A handle closed once, by whoever gets there first (the caller aborting, or the end of the call).
class Handle {
 public:
  explicit Handle(HINTERNET h = nullptr) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void close() {
    // The exchange hands the handle to one closer only; a later close, such as the destructor's
    // after an abort, finds null and does nothing.
    if (HINTERNET h = h_.exchange(nullptr)) InternetCloseHandle(h);
  }

 private:
  std::atomic<HINTERNET> h_;
};

// A named proxy is used for every address, loopback included: nothing bypasses it.
HINTERNET OpenSession(DWORD accessType, const std::string& proxy) {
  // The proxy name is passed only when there is one; for the other access types both proxy
  // arguments are null.
  HINTERNET session = InternetOpenA(kUserAgent, accessType, proxy.empty() ? nullptr : proxy.c_str(),
                                    accessType == INTERNET_OPEN_TYPE_PROXY ? "" : nullptr, 0);
  if (session) {
    DWORD connect = kConnectTimeoutMs;
    DWORD stall = kStallMs;
    InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &stall, sizeof stall);
    InternetSetOptionA(session, INTERNET_OPTION_SEND_TIMEOUT, &stall, sizeof stall);
  }
  return session;
}

// Reads the whole reply; false when the transfer is cut (a half reply is no reply). An answer that is
// not 2xx (an error page) is read to its end too, but only its status is kept.
bool ReadReply(HINTERNET request, std::string& reply, int& failedStatus) {
  char buffer[8192];
  for (;;) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer, sizeof buffer, &got)) return false;
    if (got == 0) break;
    reply.append(buffer, got);
  }
  DWORD status = 0;
  DWORD size = sizeof status;
  // HTTP_QUERY_FLAG_NUMBER delivers the status as a DWORD instead of text.
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    return false;
  }
  // A 404 leaves failedStatus at 404 and reply empty, yet returns true, because the exchange
  // itself was completed. Callers therefore check failedStatus separately.
  if (status < 200 || status > 299) {
    failedStatus = static_cast<int>(status);
    reply.clear();
  }
  return true;
}

// Runs `work` on a worker thread and the user interface's events here until it is done. When an event
// handler lets an error out, the session is closed, which ends the worker's blocked call at once.
bool RunWhilePumping(const std::function<bool()>& work, Handle& session, ui::Ui& ui) {
  // An exception in the work becomes false here, so result.get() below does not throw it on the
  // calling thread.
  std::packaged_task<bool()> task([&work] {
    try {
      return work();
    } catch (...) {
      return false;
    }
  });
  std::future<bool> result = task.get_future();
  std::thread worker(std::move(task));
  bool aborted = false;
  // Waits up to 50 ms for the result, then runs one round of events; a finished worker ends the
  // wait early.
  while (result.wait_for(kPumpInterval) != std::future_status::ready) {
    // After an abort no more events are run, but the loop still waits for the worker to come back
    // from its closed session.
    if (aborted) continue;
    try {
      ui.pumpEvents();
    } catch (...) {
      aborted = true;
      session.close();
    }
  }
  // The work uses the caller's local variables by reference, so the thread must have ended before
  // this function returns.
  worker.join();
  // An aborted call counts as failed even if the worker had finished its transfer. The handler's
  // error is not passed on.
  return result.get() && !aborted;
}

}  // namespace

HttpReply WinInetHttpClient::post(std::string_view pagePath, std::string_view body) {
  try {
    const auto access = AccessTypeOf(state_.ProxyType);
    if (!access) return {};
    const bool secure = state_.GatewayScheme == "https";
    // A named proxy is given as name and port, for instance "proxy:8080".
    const std::string proxy = *access == INTERNET_OPEN_TYPE_PROXY
                                  ? state_.ProxyName + ":" + std::to_string(state_.ProxyPort)
                                  : std::string();
    Handle session(OpenSession(*access, proxy));
    if (!session) return {};

    // The worker gets copies made before it starts, so an event handler that changes state_
    // meanwhile does not affect this request.
    const std::string host = state_.GatewayHost;
    // A port of 0 means the scheme's default, 443 for https and 80 for http; any other value is
    // used as it is.
    const INTERNET_PORT port = state_.GatewayPort != 0 ? static_cast<INTERNET_PORT>(state_.GatewayPort)
                               : secure                ? INTERNET_DEFAULT_HTTPS_PORT
                                                       : INTERNET_DEFAULT_HTTP_PORT;
    std::string path = "/";
    path += Utf8ToCp1252(pagePath);
    const std::string user = Utf8ToCp1252(state_.ProxyUserName);
    const std::string password = Utf8ToCp1252(state_.ProxyUserPWD);
    // The login belongs to the named proxy only, and an empty user name means no login.
    const bool withLogin = *access == INTERNET_OPEN_TYPE_PROXY && !user.empty();

    std::string reply;
    int failedStatus = 0;
    const bool ok = RunWhilePumping(
        [&] {
          // Handles are closed in reverse order when the worker's function returns, the request
          // before its connection.
          Handle connection(InternetConnectA(session.get(), host.c_str(), port, nullptr, nullptr,
                                             INTERNET_SERVICE_HTTP, 0, 0));
          if (!connection) return false;
          // The flags bypass the cache in both directions, so each post reaches the server, and
          // keep WinINet from showing dialogs.
          DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        INTERNET_FLAG_NO_UI;
          if (secure) flags |= INTERNET_FLAG_SECURE;
          Handle request(
              HttpOpenRequestA(connection.get(), "POST", path.c_str(), nullptr, nullptr, nullptr, flags, 0));
          if (!request) return false;
          if (withLogin) {
            // The login is set on the request before it is sent, so it is there when the proxy
            // asks for it.
            InternetSetOptionA(request.get(), INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(user.c_str()),
                               static_cast<DWORD>(user.size()));
            InternetSetOptionA(request.get(), INTERNET_OPTION_PROXY_PASSWORD,
                               const_cast<char*>(password.c_str()), static_cast<DWORD>(password.size()));
          }
          static const char kHeaders[] = "Content-Type: application/x-www-form-urlencoded\r\n";
          // The body's length is passed explicitly, so body needs no terminating null; for the
          // headers the null is left out of the count.
          if (!HttpSendRequestA(request.get(), kHeaders, static_cast<DWORD>(sizeof kHeaders - 1),
                                const_cast<char*>(body.data()), static_cast<DWORD>(body.size()))) {
            return false;
          }
          return ReadReply(request.get(), reply, failedStatus);
        },
        session, ui_);
    // Checked before failedStatus, because an aborted call may have left a status behind.
    if (!ok) return {};
    if (failedStatus != 0) return HttpReply::FailedStatus(failedStatus);
    return Cp1252ToUtf8(reply);
  } catch (...) {
    return {};
  }
}

HttpReply WinInetHttpClient::get(std::string_view address) {
  try {
    // Uses the system's proxy settings whatever state_ says.
    Handle session(OpenSession(INTERNET_OPEN_TYPE_PRECONFIG, {}));
    if (!session) return {};
    const std::string url = Utf8ToCp1252(address);
    std::string reply;
    int failedStatus = 0;
    const bool ok = RunWhilePumping(
        [&] {
          // The address is complete with its scheme, so InternetOpenUrlA connects and sends in one
          // call, with no separate connection handle or secure flag.
          Handle request(InternetOpenUrlA(session.get(), url.c_str(), nullptr, 0,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                              INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI,
                                          0));
          if (!request) return false;
          return ReadReply(request.get(), reply, failedStatus);
        },
        session, ui_);
    if (!ok) return {};
    if (failedStatus != 0) return HttpReply::FailedStatus(failedStatus);
    return Cp1252ToUtf8(reply);
  } catch (...) {
    return {};
  }
}

}  // namespace vlrs::win
