/*
 * Runs the gateway simulator as a child process and learns its address from the first line it
 * prints. The constructor returns once that line is read or the wait has ended; without a line,
 * baseUrl_ and port_ keep their initial values.
 */
#include "support/gateway_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace vlrs::testing {

GatewayProcess::GatewayProcess(std::vector<std::string> args, bool keepStderr) {
  args.insert(args.begin(), {VLRS_GATEWAY_SIM_PATH, "--listen", "127.0.0.1:0"});
  int fds[2];
  // O_CLOEXEC keeps the pipe's own ends out of the child; the dup2 copy on stdout stays open. With
  // the parent's write end closed too, a child that dies ends the read below.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (!keepStderr) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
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

GatewayProcess::~GatewayProcess() {
  stop();
  if (out_ >= 0) ::close(out_);
}

void GatewayProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Makes a second stop() do nothing, as when the destructor follows an explicit call.
  pid_ = -1;
}

void GatewayProcess::readFirstLine() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string line;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // Reads single bytes so that nothing after the newline is consumed.
    if (::read(out_, &c, 1) != 1) break;
    if (c == '\n') {
      baseUrl_ = line;
      break;
    }
    line += c;
  }
  const auto colon = baseUrl_.rfind(':');
  if (colon != std::string::npos) port_ = std::stoi(baseUrl_.substr(colon + 1));
}

}  // namespace vlrs::testing
