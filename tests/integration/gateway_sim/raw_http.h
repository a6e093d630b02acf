#pragma once
#include <string>

namespace vlrs::sim::testing {

// Sends the request bytes to 127.0.0.1:port and reads until the peer closes (or a few seconds pass).
std::string RawExchange(int port, const std::string& request);

// The header block and the body of a raw reply.
struct RawReply {
  std::string head;
  std::string body;
};
RawReply SplitRawReply(const std::string& raw);

}  // namespace vlrs::sim::testing
