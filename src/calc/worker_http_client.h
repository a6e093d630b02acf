#pragma once
#include <functional>
#include <memory>

#include "ports/http_client.h"

namespace vlrs::calc {

// Runs every exchange of another client on a thread of its own and lets the host's events run on the
// calling (main) thread until the reply is there, so a slow gateway never holds the office. The other
// client must not touch the screen.
class WorkerHttpClient : public HttpClient {
 public:
  WorkerHttpClient(std::unique_ptr<HttpClient> inner, std::function<void()> pumpEvents)
      : inner_(std::move(inner)), pumpEvents_(std::move(pumpEvents)) {}

  HttpReply post(std::string_view pagePath, std::string_view body) override;
  HttpReply get(std::string_view address) override;
  // An exchange is waiting for its reply.
  bool active() const { return active_ > 0; }

 private:
  HttpReply onWorker(std::function<HttpReply()> exchange);

  std::unique_ptr<HttpClient> inner_;
  std::function<void()> pumpEvents_;
  int active_ = 0;
};

}  // namespace vlrs::calc
