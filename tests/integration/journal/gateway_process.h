/*
 * Ties a gateway process to the life of an object: the constructor spawns it and waits for the
 * address on its stdout, the destructor stops and reaps it. In between, the methods talk to it
 * over HTTP on the port taken from that address. A failed call is recorded as a non-fatal test
 * failure, and get() then returns an empty string. Check baseUrl() before the other calls, since
 * without an address the port stays 0.
 */
#pragma once
// The built local gateway as a child process (ephemeral loopback port, base address from its first
// stdout line) and the few /_sim/ paths the journal tests need.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vlrs::testing {

class GatewayProcess {
 public:
  explicit GatewayProcess(std::vector<std::string> args) {
    // posix_spawn leaves argv[0] to the caller, so the program path goes first. Port 0 has the
    // system pick a free port, which is why the address must be read back.
    args.insert(args.begin(), {VLRS_GATEWAY_SIM_PATH, "--listen", "127.0.0.1:0"});
    int fds[2];
    // O_CLOEXEC closes both ends in the child on exec; the copy that dup2 makes at STDOUT_FILENO
    // lacks the flag and stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, VLRS_GATEWAY_SIM_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now; were it open, a child that died early would never
    // show up as end of file on this end.
    out_ = fds[0];
    if (rc != 0) {
      // After a failed spawn the pid is unspecified, and -1 keeps the destructor from signalling
      // it.
      pid_ = -1;
      return;
    }
    readAddress();
  }
  ~GatewayProcess() {
    // kill() with 0 or -1 would reach a whole group of processes, so only a real pid gets there.
    // Waiting afterwards leaves no zombie behind.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  GatewayProcess(const GatewayProcess&) = delete;
  GatewayProcess& operator=(const GatewayProcess&) = delete;

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return baseUrl_; }

  void reset() const { post("/_sim/reset", {}); }
  // One request of `page` gets the fault ("empty": an empty reply, and the page does nothing).
  void setFault(std::string_view page, std::string_view kind) const {
    post("/_sim/faults", {{"page", std::string(page)}, {"kind", std::string(kind)}});
  }
  // Recipients' copies, one line each.
  std::size_t outboxSize() const { return Lines(get("/_sim/outbox?format=lines")).size(); }
  // The recorded requests to `page`, as their sequence numbers.
  std::vector<int> requestsTo(std::string_view page) const {
    std::vector<int> out;
    for (const std::string& line : Lines(get("/_sim/requests?format=lines"))) {
      // The tabs on both sides make the page match as a whole field, not as part of a longer one.
      if (line.find("\tpage=" + std::string(page) + "\t") == std::string::npos) continue;
      // For "seq=12\t" the tab is at index 6, so two characters are taken from index 4: "12".
      out.push_back(std::stoi(line.substr(4, line.find('\t') - 4)));  // "seq=N\t..."
    }
    return out;
  }
  std::string body(int seq) const { return get("/_sim/requests/" + std::to_string(seq) + "/body"); }

 private:
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a newline still counts, while empty lines are skipped.
      if (end == std::string::npos) end = text.size();
      if (end > start) lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  void readAddress() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    // Each poll waits 100 ms at most, so the deadline is looked at even when the child is silent.
    // End of file, an error or the deadline leaves baseUrl_ empty, because only a complete line is
    // stored.
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char c = 0;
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
  std::string get(const std::string& path) const {
    httplib::Client client("127.0.0.1", port_);
    const auto reply = client.Get(path.c_str());
    if (!reply || reply->status != 200) {
      ADD_FAILURE() << "GET " << path << " failed";
      return {};
    }
    return reply->body;
  }
  void post(const std::string& path, const std::multimap<std::string, std::string>& params) const {
    httplib::Client client("127.0.0.1", port_);
    httplib::Params p(params.begin(), params.end());
    const auto reply = client.Post(path.c_str(), p);
    if (!reply || reply->status != 200) ADD_FAILURE() << "POST " << path << " failed";
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
  std::string baseUrl_;
};

}  // namespace vlrs::testing
