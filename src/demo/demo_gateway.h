#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vlrs::demo {

// The local gateway the demo runs in-process on loopback: one account, started on a free port,
// stopped with the object. Keeps the gateway's own code out of the command line's target.
class DemoGateway {
 public:
  struct Message {
    std::string number;
    std::string text;
  };

  DemoGateway(std::string resellerDomain, std::string user, std::string password, long long credits);
  ~DemoGateway();
  DemoGateway(const DemoGateway&) = delete;
  DemoGateway& operator=(const DemoGateway&) = delete;

  // Listens on 127.0.0.1 at a free port; throws std::exception when it cannot.
  void start();
  void stop();
  // "http://127.0.0.1:PORT" once started.
  std::string baseUrl() const;
  // Every recipient's copy taken so far.
  std::vector<Message> outbox() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vlrs::demo
