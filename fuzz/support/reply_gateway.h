#pragma once
#include <string>
#include <string_view>

#include "ports/http_client.h"

namespace vlrs::fuzz {

// A gateway whose every reply is the fuzz input; counts the requests.
class ReplyGateway : public HttpClient {
 public:
  explicit ReplyGateway(std::string_view reply) : reply_(reply) {}
  HttpReply post(std::string_view, std::string_view) override {
    ++requests_;
    return reply_;
  }
  HttpReply get(std::string_view) override {
    ++requests_;
    return reply_;
  }
  int requests() const { return requests_; }

 private:
  std::string reply_;
  int requests_ = 0;
};

}  // namespace vlrs::fuzz
