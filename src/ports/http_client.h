#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// Every exchange with the gateway. Both calls give the reply body as text (UTF-8), empty on any
// failure and partial when a transfer is cut; neither throws. They read the connection mode and the
// gateway address from the global state at every call.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // POST of a form-encoded body to "/" + pagePath on the gateway.
  virtual std::string HttpPost(std::string_view pagePath, std::string_view body) = 0;
  // GET of a full address, always through the system's proxy configuration.
  virtual std::string HttpGet(std::string_view address) = 0;
  // The HTTP status the server answered the last call with when it was not 2xx: such a body (an error
  // page) is no gateway reply, so that call gave an empty text. 0 after a 2xx answer or none at all.
  virtual int lastFailedStatus() const { return 0; }
};

// A no-reply text, with the status the server answered with instead when there was one.
inline std::string NoReplyText(std::string_view text, const HttpClient& http) {
  std::string out(text);
  if (const int status = http.lastFailedStatus(); status != 0) {
    out += "\n\nThe gateway answered with HTTP status " + std::to_string(status) + " instead of a reply.";
  }
  return out;
}

}  // namespace vlrs
