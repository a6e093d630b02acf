#pragma once
// A program run as a child process with pipes on its standard streams, for tests that drive `vlrs`
// and the local gateway as a user's shell would.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vlrs::testing {

struct ProcessResult {
  int exitCode = -1;  // 128 + signal when it was killed
  std::string out;
  std::string err;
  bool timedOut = false;
};

class ChildProcess {
 public:
  // Environment: the test's own, without the variables named in `unset`, with `set` added.
  struct Environment {
    std::vector<std::string> unset;
    std::map<std::string, std::string> set;
  };

  // Starts `args[0]` with the arguments; standard input reads `input` and then ends.
  ChildProcess(const std::vector<std::string>& args, const Environment& env, const std::string& input = "");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The first line of standard output (without the line break); nothing when none came in time.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  // Collects everything until the child ends (killed after the timeout) and gives its exit code.
  ProcessResult wait(std::chrono::milliseconds timeout);
  // SIGTERM, then the exit.
  void stop();

 private:
  void pump(std::chrono::milliseconds timeout, bool untilLine);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  std::size_t lineRead_ = 0;
};

// Runs the program to its end.
ProcessResult RunProcess(const std::vector<std::string>& args, const ChildProcess::Environment& env,
                         const std::string& input = "",
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace vlrs::testing
