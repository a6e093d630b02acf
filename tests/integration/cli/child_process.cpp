/*
 * Runs a program with its standard streams on pipes and collects what it prints and how it ends.
 * The constructor spawns the child and hands it its input; pump() is the one place that reads,
 * moving bytes from both pipes into out_ and err_, and readLine() and wait() work on what it
 * gathered. A positive pid_ means a child not yet reaped: wait() and stop() reset it to -1, so
 * either may follow the other and the destructor may call stop() regardless.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

extern char** environ;

namespace vlrs::testing {

namespace {

// Inherited entries whose names are to be unset or set are dropped, then the set ones are
// appended. With PATH=/bin inherited and PATH set to /x, the child gets just PATH=/x; a name in
// both lists ends up set.
std::vector<std::string> MakeEnvironment(const ChildProcess::Environment& env) {
  std::set<std::string> drop(env.unset.begin(), env.unset.end());
  for (const auto& [name, value] : env.set) drop.insert(name);
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (!drop.contains(name)) out.push_back(entry);
  }
  for (const auto& [name, value] : env.set) out.push_back(name + "=" + value);
  return out;
}

// Follows the shell's convention for signals: a child ended by SIGKILL (9) gives 137, by SIGTERM
// (15) 143.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const Environment& env,
                           const std::string& input) {
  int outPipe[2];
  int errPipe[2];
  int inPipe[2];
  // Close-on-exec keeps the parent's pipe ends out of the child, while the copies dup2 makes as
  // its standard streams stay open. A child holding the write end of its own input would never see
  // that input end.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return;
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // argv and envp point into these string stores, which must stay unchanged until posix_spawn
  // returns. The program is args[0], taken as a path without a PATH search, so args must not be
  // empty.
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = MakeEnvironment(env);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  // The parent then closes its copies of the child's ends; with a write end still open here,
  // reading would never reach end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ::close(inPipe[0]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  if (rc != 0) pid_ = -1;
  // Small inputs only: the pipe takes them whole, then the child sees the end of its input.
  if (pid_ > 0 && !input.empty()) {
    const ssize_t written = ::write(inPipe[1], input.data(), input.size());
    (void)written;
  }
  ::close(inPipe[1]);
}

ChildProcess::~ChildProcess() {
  stop();
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

// Returns when both streams have ended, when the time is up or, with untilLine, once an unread
// full line is buffered. Both pipes are drained together so that the child cannot block on a full
// one while the other is being read.
void ChildProcess::pump(std::chrono::milliseconds timeout, bool untilLine) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (outFd_ >= 0 || errFd_ >= 0) {
    if (untilLine && out_.find('\n', lineRead_) != std::string::npos) return;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd fds[2];
    int n = 0;
    if (outFd_ >= 0) fds[n++] = {outFd_, POLLIN, 0};
    if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
    if (::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < n; ++i) {
      // A closed pipe may report a hangup alone; reading it then returns 0, which marks the end
      // below.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      // Both targets are chosen before the descriptor can become -1, since the choice compares
      // with outFd_.
      int& fd = fds[i].fd == outFd_ ? outFd_ : errFd_;
      std::string& sink = fds[i].fd == outFd_ ? out_ : err_;
      if (got <= 0) {
        ::close(fd);
        fd = -1;
      } else {
        sink.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
}

// From "a\nb\n" the first call returns "a" and moves lineRead_ to 2, the second returns "b" and
// moves it to 4. Gives nullopt when no full line came in time or the output ended without one; the
// partial text stays in out_.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  pump(timeout, true);
  const std::size_t end = out_.find('\n', lineRead_);
  if (end == std::string::npos) return std::nullopt;
  std::string line = out_.substr(lineRead_, end - lineRead_);
  lineRead_ = end + 1;
  return line;
}

ProcessResult ChildProcess::wait(std::chrono::milliseconds timeout) {
  ProcessResult result;
  pump(timeout, false);
  if (pid_ > 0) {
    int status = 0;
    // A stream still open after pump() means the time ran out, so the child is killed before it is
    // reaped.
    if (outFd_ >= 0 || errFd_ >= 0) {
      result.timedOut = true;
      ::kill(pid_, SIGKILL);
    }
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    result.exitCode = ExitCodeOf(status);
  }
  // The whole output, including lines already handed out by readLine().
  result.out = out_;
  result.err = err_;
  return result;
}

// Waits without a time limit after SIGTERM, and does nothing when the child never started or was
// already reaped.
void ChildProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

ProcessResult RunProcess(const std::vector<std::string>& args, const ChildProcess::Environment& env,
                         const std::string& input, std::chrono::milliseconds timeout) {
  ChildProcess child(args, env, input);
  // A child that could not be started gives a default result, with no output.
  if (!child.started()) return {};
  return child.wait(timeout);
}

}  // namespace vlrs::testing
