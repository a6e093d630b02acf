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
};

}  // namespace vlrs
