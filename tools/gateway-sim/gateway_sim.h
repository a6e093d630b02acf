#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gateway_pages.h"
#include "sim_types.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vlrs::sim {

// The local gateway: the pages of the SMS gateway and the /_sim/ control paths, served over HTTP on
// loopback. Usable in-process (start, inspect through pages(), stop) and by the executable.
class GatewaySim {
 public:
  explicit GatewaySim(SimOptions options);
  GatewaySim(const GatewaySim&) = delete;
  GatewaySim& operator=(const GatewaySim&) = delete;
  ~GatewaySim();

  // Binds host:port (port 0 picks a free one) and serves on background threads; gives the port.
  // A GatewaySim starts once.
  // Only the loopback address 127.0.0.1 is accepted (std::invalid_argument otherwise); a port that
  // cannot be bound throws std::runtime_error.
  int start(const std::string& host = "127.0.0.1", int port = 0);
  // Stops serving and waits for the threads; requests waiting in a delay fault end at once.
  void stop();
  bool running() const;

  int port() const { return port_; }
  std::string baseUrl() const;  // "http://127.0.0.1:PORT"

  // Logs one line per gateway request to the sink (method, path, status, fault; never a body).
  void setRequestLog(std::function<void(const std::string&)> sink);

  // State, inspection and control, the same as the /_sim/ paths give.
  GatewayPages& pages() { return *pages_; }
  std::vector<OutboxMessage> outbox() { return pages_->outbox(); }
  std::vector<RecordedRequest> requests() const { return pages_->requests(); }
  std::map<std::string, std::int64_t> balances() const { return pages_->balances(); }
  void setFault(std::string_view page, const Fault& fault) { pages_->setFault(page, fault); }
  void clearFaults(std::string_view page = {}) { pages_->clearFaults(page); }
  void advanceClock(std::chrono::minutes minutes) { pages_->advanceClock(minutes); }
  void reset() { pages_->reset(); }

 private:
  void handle(const httplib::Request& request, std::string body, httplib::Response& response);
  void waitMs(int ms);

  std::unique_ptr<GatewayPages> pages_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_{false};
  bool started_ = false;
  int port_ = 0;
  std::function<void(const std::string&)> log_;

  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
};

// Whether a peer address is the loopback interface (127.0.0.0/8, ::1, IPv4-mapped 127.x).
bool IsLoopbackAddress(std::string_view address);

}  // namespace vlrs::sim
