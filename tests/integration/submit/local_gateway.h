#pragma once
// The built local gateway as a child process (ephemeral loopback port, base address from its first
// stdout line) and what its /_sim/ paths tell about the requests it received.
#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs::testing {

class LocalGateway {
 public:
  // Extra arguments after "--listen 127.0.0.1:0".
  explicit LocalGateway(const std::vector<std::string>& args);
  LocalGateway(const LocalGateway&) = delete;
  LocalGateway& operator=(const LocalGateway&) = delete;
  ~LocalGateway();

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return baseUrl_; }

  using Line = std::map<std::string, std::string>;
  // Every recipient's copy, values unescaped (UTF-8).
  std::vector<Line> outbox() const;
  // Every recorded request (page, fault, note ...), without bodies.
  std::vector<Line> requests() const;
  // The pages of the recorded requests, in order.
  std::vector<std::string> pages() const;
  // The exact bytes of the last request body.
  std::string lastBody() const;
  // Back to the accounts as started; nothing sent or recorded.
  void reset() const;
  // One request of `page` gets the fault ("empty", "error", "status" with text ...).
  void setFault(std::string_view page, std::string_view kind, std::string_view text = {}) const;

 private:
  std::string get(const std::string& path) const;
  void post(const std::string& path, const std::multimap<std::string, std::string>& params) const;

  pid_t pid_ = -1;
  int out_ = -1;
  std::string baseUrl_;
  int port_ = 0;
};

}  // namespace vlrs::testing
