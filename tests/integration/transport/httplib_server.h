/*
 * Runs a real HTTP server inside the test process: the constructor registers the routes, binds a
 * free port and starts a listening thread, then waits up to five seconds for it to run. The
 * destructor stops the server before joining the thread.
 */
#pragma once
// An in-process cpp-httplib server on an ephemeral loopback port.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

namespace vlrs::testing {

template <class ServerT = httplib::Server>
class LoopbackServer {
 public:
  template <class... Args>
  explicit LoopbackServer(const std::function<void(ServerT&)>& routes, Args&&... args)
      : server_(std::forward<Args>(args)...) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      // After a failed bind port_ is not positive: the thread ends at once, the wait is skipped
      // and valid() returns false.
      if (port_ > 0) server_.listen_after_bind();
    });
    // stop() only reaches a server that already runs its loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (port_ > 0 && !server_.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  bool valid() const { return server_.is_valid() && port_ > 0; }

 private:
  ServerT server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace vlrs::testing
