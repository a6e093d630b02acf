#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ports/http_client.h"

namespace vlrs::testing {

// A gateway that answers POSTs from a queue (then with the default reply) and records every request.
class RecordingHttp : public HttpClient {
 public:
  struct Request {
    std::string page;
    std::string body;
  };

  void queueReply(HttpReply reply) { replies_.push_back(std::move(reply)); }
  void setDefaultReply(std::string reply) { default_ = std::move(reply); }
  // Runs when a request arrives, before it is answered (a test closes a workbook mid-way).
  void setOnRequest(std::function<void()> hook) { onRequest_ = std::move(hook); }

  HttpReply post(std::string_view pagePath, std::string_view body) override {
    requests.push_back({std::string(pagePath), std::string(body)});
    if (onRequest_) onRequest_();
    if (replies_.empty()) return default_;
    HttpReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
  }
  HttpReply get(std::string_view address) override {
    requests.push_back({"GET " + std::string(address), {}});
    return {};
  }

  std::vector<Request> requests;

 private:
  std::deque<HttpReply> replies_;
  std::string default_;
  std::function<void()> onRequest_;
};

}  // namespace vlrs::testing
