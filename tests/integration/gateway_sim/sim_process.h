#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vlrs::sim::testing {

// The built vlrs-gateway-sim, started as a child process with a pipe on its stdout.
class SimProcess {
 public:
  // Starts the executable with the arguments and reads the first line of its stdout (the base
  // address). Fails the calling test (ADD_FAILURE) and leaves baseUrl() empty when no line comes.
  explicit SimProcess(const std::vector<std::string>& args);
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess();

  const std::string& baseUrl() const { return baseUrl_; }
  int port() const;
  pid_t pid() const { return pid_; }

  // Sends the signal and waits for the exit; gives the exit code, or 128 + signal when it was killed
  // (after the timeout, SIGKILL).
  int stop(int signal, std::chrono::seconds timeout = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::string baseUrl_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the executable to its end (killed after the timeout) and collects what it printed.
RunResult RunSim(const std::vector<std::string>& args,
                 std::chrono::seconds timeout = std::chrono::seconds(10));

}  // namespace vlrs::sim::testing
