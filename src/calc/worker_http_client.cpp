#include "calc/worker_http_client.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace vlrs::calc {

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(5);

}  // namespace

HttpReply WorkerHttpClient::onWorker(std::function<HttpReply()> exchange) {
  std::packaged_task<HttpReply()> task(std::move(exchange));
  std::future<HttpReply> reply = task.get_future();
  std::thread worker(std::move(task));
  ++active_;
  while (reply.wait_for(kPumpInterval) != std::future_status::ready) pumpEvents_();
  worker.join();  // done already: the reply is there
  --active_;
  return reply.get();
}

HttpReply WorkerHttpClient::post(std::string_view pagePath, std::string_view body) {
  // The caller waits here until the worker is done, so the body is read where it is.
  return onWorker([this, pagePath, body] { return inner_->post(pagePath, body); });
}

HttpReply WorkerHttpClient::get(std::string_view address) {
  const std::string target(address);
  return onWorker([this, &target] { return inner_->get(target); });
}

}  // namespace vlrs::calc
