#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "ports/http_client.h"

namespace vlrs::testing {

// A gateway that answers from a script and records every request.
class ScriptedHttpClient : public HttpClient {
 public:
  struct Request {
    enum class Kind { Post, Get } kind;
    std::string target;  // page path of a POST, full address of a GET
    std::string body;
  };

  // Replies in order; an exhausted script answers empty (as a failed transfer does).
  void queueReply(std::string reply) { replies_.push_back(std::move(reply)); }

  HttpReply post(std::string_view pagePath, std::string_view body) override {
    requests_.push_back({Request::Kind::Post, std::string(pagePath), std::string(body)});
    return next();
  }
  HttpReply get(std::string_view address) override {
    requests_.push_back({Request::Kind::Get, std::string(address), {}});
    return next();
  }

  const std::vector<Request>& requests() const { return requests_; }
  const Request& lastRequest() const { return requests_.back(); }

 private:
  std::string next() {
    if (replies_.empty()) return {};
    std::string r = std::move(replies_.front());
    replies_.pop_front();
    return r;
  }
  std::deque<std::string> replies_;
  std::vector<Request> requests_;
};

}  // namespace vlrs::testing
