#pragma once
// The local gateway's /_sim/ control paths: reset, faults, and what it recorded of the requests it
// received and the messages it took.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace vlrs::testing {

class SimControl {
 public:
  // One "key=value\t..." line of /_sim/...?format=lines, values unescaped (UTF-8).
  using Line = std::map<std::string, std::string>;

  explicit SimControl(int port) : port_(port) {}

  // Back to the accounts as started; no faults, nothing sent or recorded.
  void reset() const;
  // The next request of `page` ("SMS_Excel/LoginCheck.asp", or "*") gets the fault: kind "empty",
  // "error", "status" (with `text`), "http500", "cut" or "delay" (with `delayMs`).
  void setFault(std::string_view page, std::string_view kind, std::string_view text = {},
                int delayMs = 0) const;

  // Stops the gateway's local clock at `at` (what its schedules and reports count from).
  void freezeClock(const LocalDateTime& at) const;

  // Every recipient's copy.
  std::vector<Line> outbox() const;
  // How many recipients' messages the gateway has taken.
  std::size_t outboxSize() const;
  // Every recorded request (page, fault, note ...), without bodies.
  std::vector<Line> requests() const;
  // The pages of the recorded requests, in order.
  std::vector<std::string> pages() const;
  // The recorded requests to `page`, as their sequence numbers.
  std::vector<int> requestsTo(std::string_view page) const;
  // The exact bytes of a request's body: the last one, or the one numbered `seq`.
  std::string lastBody() const;
  std::string body(int seq) const;
  // The exact bytes the gateway meant to send for the last request (also when a fault cut them).
  std::string lastReply() const;

  static std::vector<Line> ParseLines(const std::string& text);

 private:
  std::string get(const std::string& path) const;
  void post(const std::string& path, const std::multimap<std::string, std::string>& params) const;

  int port_ = 0;
};

}  // namespace vlrs::testing
