#pragma once
// The built local gateway as a child process for one test: started on an ephemeral loopback port,
// its base address read from the first line it prints, stopped when the object goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace vlrs::testing {

class GatewaySimProcess {
 public:
  explicit GatewaySimProcess(std::vector<std::string> args) {
    args.insert(args.begin(), {VLRS_GATEWAY_SIM_PATH, "--listen", "127.0.0.1:0"});
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, VLRS_GATEWAY_SIM_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    readFirstLine();
  }
  ~GatewaySimProcess() {
    stop();
    if (out_ >= 0) ::close(out_);
  }
  GatewaySimProcess(const GatewaySimProcess&) = delete;
  GatewaySimProcess& operator=(const GatewaySimProcess&) = delete;

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return baseUrl_; }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  void readFirstLine() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      if (::read(out_, &c, 1) != 1) return;
      if (c == '\n') {
        baseUrl_ = line;
        return;
      }
      line += c;
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string baseUrl_;
};

}  // namespace vlrs::testing
