/*
 * Accepts loopback connections one at a time on its own thread, stores each request as received
 * and lets the test's responder write the answer to the raw socket. The constructor has the port
 * listening before the thread starts, so a client may connect as soon as it returns. Requests pass
 * from serve to the test through requests_, guarded by mutex_. The connection is closed as soon as
 * the responder returns, which is how a test cuts a reply short.
 */
#pragma once
// A loopback listener that speaks just enough HTTP to record the exact bytes of each request and to
// answer in ways a real server would not (half a body, a late reply).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vlrs::testing {

inline void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the test process.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

inline std::string OkResponse(std::string_view body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + std::string(body);
}

class RawHttpServer {
 public:
  // Called with the connection and the whole request (head and body) once it has arrived.
  using Responder = std::function<void(int fd, const std::string& request)>;

  // Port 0 lets the kernel choose, and getsockname reads the choice back. The thread starts last
  // because serve uses listener_ from its first step.
  explicit RawHttpServer(Responder responder) : responder_(std::move(responder)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 8) != 0) {
      std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~RawHttpServer() {
    // The flag must be set before the join, and the listener closed only after it, since serve
    // still polls that descriptor. An idle thread notices within 50 ms; a running responder is
    // waited for.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      const std::string request = readRequest(fd);
      {
        // Stored before the answer goes out, so a client that has its reply also finds its request
        // in requests(). The lock ends before the responder, which may sleep.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      responder_(fd, request);
      ::close(fd);
    }
  }

  // Reads the head and as many body bytes as Content-Length says (none when it is missing).
  static std::string readRequest(int fd) {
    std::string data;
    // npos means that the end of the head has not been seen yet.
    std::size_t wanted = std::string::npos;
    char buffer[4096];
    while (wanted == std::string::npos || data.size() < wanted) {
      pollfd p{fd, POLLIN, 0};
      // After five seconds of silence whatever has arrived is returned, complete or not.
      if (::poll(&p, 1, 5000) <= 0) break;
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
      const auto headEnd = data.find("\r\n\r\n");
      if (wanted == std::string::npos && headEnd != std::string::npos) {
        // With the blank line at offset 100 and a length of 5, reading goes on until 109 bytes are
        // there.
        wanted = headEnd + 4 + contentLength(data.substr(0, headEnd));
      }
    }
    return data;
  }

  static std::size_t contentLength(const std::string& head) {
    std::string lower;
    for (const char c : head) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    const auto at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) return 0;
    // Lowering keeps every offset, so `at` fits the original head too; 17 is the length of the
    // searched text, and strtoul skips the blank after the colon.
    return static_cast<std::size_t>(std::strtoul(head.c_str() + at + 17, nullptr, 10));
  }

  Responder responder_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace vlrs::testing
