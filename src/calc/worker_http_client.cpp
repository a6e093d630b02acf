#include "calc/worker_http_client.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace vlrs::calc {

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(5);

}  // namespace

std::string WorkerHttpClient::onWorker(std::function<std::string()> exchange) {
  std::packaged_task<std::string()> task(std::move(exchange));
  std::future<std::string> reply = task.get_future();
  std::thread worker(std::move(task));
  ++active_;
  while (reply.wait_for(kPumpInterval) != std::future_status::ready) pumpEvents_();
  worker.join();  // done already: the reply is there
  --active_;
  return reply.get();
}

std::string WorkerHttpClient::HttpPost(std::string_view pagePath, std::string_view body) {
  const std::string page(pagePath);
  const std::string bytes(body);
  return onWorker([this, &page, &bytes] { return inner_->HttpPost(page, bytes); });
}

std::string WorkerHttpClient::HttpGet(std::string_view address) {
  const std::string target(address);
  return onWorker([this, &target] { return inner_->HttpGet(target); });
}

}  // namespace vlrs::calc
