/*
 * Runs the gateway executable as a child process with its output sent into pipes. SimProcess keeps
 * one running: its constructor blocks until the first line of stdout gives the base address, and
 * stop() or the destructor ends and reaps the child. RunSim instead reads the output of a whole
 * run and then collects the exit code. Both use ExecSim in the child and WaitExit in the parent.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace vlrs::sim::testing {

namespace {

using Clock = std::chrono::steady_clock;

// In the child: dies with the test process, then becomes the gateway.
[[noreturn]] void ExecSim(const std::vector<std::string>& args, int outFd, int errFd) {
  // The setting survives execv, so the gateway is ended even when the test process crashes and no
  // destructor runs. Linux ties it to the thread that forked, not to the whole process.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // dup2 leaves the new descriptor without close-on-exec, so it stays open through execv while the
  // original O_CLOEXEC pipe ends are closed.
  dup2(outFd, STDOUT_FILENO);
  if (errFd >= 0) dup2(errFd, STDERR_FILENO);
  std::vector<char*> argv;
  std::string path = VLRS_GATEWAY_SIM_PATH;
  argv.push_back(path.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited from
  // the test process.
  _exit(127);
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitExit(pid_t pid, std::chrono::seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int status = 0;
  while (Clock::now() < deadline) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return ExitCode(status);
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The child may have ended since the last check. Until it is reaped its pid cannot be reused, so
  // the signal hits no other process, and waitpid still gives the real status.
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return ExitCode(status);
}

// Reads what the fd gives until EOF or the deadline.
void Drain(int fd, std::string& into, Clock::time_point deadline) {
  char buf[4096];
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    const int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    // The wait is worked out anew each round, so output that trickles in cannot stretch the
    // deadline.
    if (poll(&p, 1, ms > 0 ? ms : 0) <= 0) return;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    into.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) ExecSim(args, fds[1], -1);
  // With this copy of the write end open, a child that died early would never cause EOF, and the
  // loop below would wait out its 20 seconds.
  close(fds[1]);
  stdoutFd_ = fds[0];
  if (pid_ < 0) {
    ADD_FAILURE() << "fork failed";
    return;
  }
  std::string line;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline) {
    pollfd p{stdoutFd_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(stdoutFd_, &c, 1) != 1) break;
    if (c == '\n') {
      baseUrl_ = line;
      return;
    }
    line += c;
  }
  ADD_FAILURE() << "the gateway printed no base address (got \"" << line << "\")";
}

SimProcess::~SimProcess() {
  if (pid_ > 0) stop(SIGKILL, std::chrono::seconds(5));
  if (stdoutFd_ >= 0) close(stdoutFd_);
}

int SimProcess::port() const {
  const auto colon = baseUrl_.rfind(':');
  // The last colon is the one before the port, not the one after the scheme; an empty address
  // gives -1.
  return colon == std::string::npos ? -1 : std::stoi(baseUrl_.substr(colon + 1));
}

int SimProcess::stop(int signal, std::chrono::seconds timeout) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  const int code = WaitExit(pid_, timeout);
  // A reaped pid may be reused by the system, so it is forgotten: a second stop() gives -1 and the
  // destructor sends no signal.
  pid_ = -1;
  return code;
}

RunResult RunSim(const std::vector<std::string>& args, std::chrono::seconds timeout) {
  RunResult result;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  const pid_t pid = fork();
  if (pid == 0) ExecSim(args, out[1], err[1]);
  close(out[1]);
  close(err[1]);
  const auto deadline = Clock::now() + timeout;
  Drain(out[0], result.out, deadline);
  Drain(err[0], result.err, deadline);
  close(out[0]);
  close(err[0]);
  // A hung run has used up the timeout in Drain and gets 5 seconds more before SIGKILL, about 15
  // in all by default.
  result.exitCode = pid > 0 ? WaitExit(pid, std::chrono::seconds(5)) : -1;
  return result;
}

}  // namespace vlrs::sim::testing
