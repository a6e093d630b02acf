#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace vlrs {

// What one exchange with the gateway gave.
struct HttpReply {
  HttpReply() = default;
  // A reply text (empty: none came).
  HttpReply(std::string text) : body(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  HttpReply(const char* text) : body(text) {}             // NOLINT(google-explicit-constructor)
  // An answer whose HTTP status was not 2xx: such a body (an error page) is no gateway reply.
  static HttpReply FailedStatus(int status) {
    HttpReply reply;
    reply.failedStatus = status;
    return reply;
  }

  std::string body;      // UTF-8; empty on any failure, partial when a transfer is cut
  int failedStatus = 0;  // the status of an answer that was not 2xx; 0 after a 2xx answer or none at all
};

// Every exchange with the gateway. Transports and their decorators implement post() and get(), which
// never throw and read the connection mode and the gateway address from the global state at every call.
// A caller that tells a missing reply apart keeps the HttpReply and gives its status to NoReplyText; one
// that needs only the text uses HttpPost() or HttpGet().
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // POST of a form-encoded body to "/" + pagePath on the gateway. The body is in the gateway's code page
  // (as RequestBody composes it) and goes out byte for byte.
  virtual HttpReply post(std::string_view pagePath, std::string_view body) = 0;
  // GET of a full address, always through the system's proxy configuration.
  virtual HttpReply get(std::string_view address) = 0;

  std::string HttpPost(std::string_view pagePath, std::string_view body) { return post(pagePath, body).body; }
  std::string HttpGet(std::string_view address) { return get(address).body; }
};

// A no-reply text, with the status the server answered with instead when there was one (a reply's
// failedStatus).
inline std::string NoReplyText(std::string_view text, int failedStatus) {
  std::string out(text);
  if (failedStatus != 0) {
    out +=
        "\n\nThe gateway answered with HTTP status " + std::to_string(failedStatus) + " instead of a reply.";
  }
  return out;
}

}  // namespace vlrs
