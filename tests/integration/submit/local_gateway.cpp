/*
 * Runs the gateway simulator as a child process and talks to it over loopback HTTP. The
 * constructor starts the child and waits for the address on its standard output; the port taken
 * from it serves every later request. Queries fetch text from the /_sim/ paths, and the outbox and
 * request lists are parsed into one map per line. Problems are recorded as non-fatal test
 * failures, so a caller goes on with empty results.
 */
#include "local_gateway.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace vlrs::testing {

namespace {

// A final newline adds no empty last line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The inverse of the line format: "\\", "\t", "\n", "\r" and "\xHH".
std::string Unescape(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (v[i] != '\\' || i + 1 >= v.size()) {
      out.push_back(v[i]);
      continue;
    }
    const char c = v[++i];
    if (c == 't') {
      out.push_back('\t');
    } else if (c == 'n') {
      out.push_back('\n');
    } else if (c == 'r') {
      out.push_back('\r');
    } else if (c == 'x' && i + 2 < v.size()) {
      // Here i stands on the 'x' and the two hex digits follow it: "\x3D" becomes '=', and i skips
      // both digits.
      out.push_back(static_cast<char>(std::stoi(std::string(v.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      // Covers the escaped backslash, and any other character after a backslash stands for itself.
      out.push_back(c);
    }
  }
  return out;
}

// Splits at raw tabs and at the first '=' before unescaping, so a tab or '=' inside a value cannot
// break a field. "page=a\ttext=x=1" gives page "a" and text "x=1". Pieces without '=' are skipped,
// and a repeated name keeps its last value.
std::vector<LocalGateway::Line> ParseLines(const std::string& text) {
  std::vector<LocalGateway::Line> out;
  for (const std::string& line : SplitLines(text)) {
    LocalGateway::Line fields;
    std::size_t start = 0;
    while (start <= line.size()) {
      std::size_t end = line.find('\t', start);
      if (end == std::string::npos) end = line.size();
      const std::string pair = line.substr(start, end - start);
      const std::size_t eq = pair.find('=');
      if (eq != std::string::npos) fields[pair.substr(0, eq)] = Unescape(pair.substr(eq + 1));
      start = end + 1;
    }
    out.push_back(std::move(fields));
  }
  return out;
}

}  // namespace

LocalGateway::LocalGateway(const std::vector<std::string>& args) {
  // Port 0 lets the system pick a free port. These strings must stay alive until the spawn, since
  // argv below only points into them.
  std::vector<std::string> argv_ = {VLRS_GATEWAY_SIM_PATH, "--listen", "127.0.0.1:0"};
  argv_.insert(argv_.end(), args.begin(), args.end());
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the child, apart from the copy that dup2 makes as
  // its standard output.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (auto& a : argv_) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = ::posix_spawn(&pid_, VLRS_GATEWAY_SIM_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
  if (rc != 0) {
    // Leaves the destructor no process to signal or wait for.
    pid_ = -1;
    ADD_FAILURE() << "could not start " << VLRS_GATEWAY_SIM_PATH;
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string line;
  while (std::chrono::steady_clock::now() < deadline) {
    // Waits in slices of 100 ms, so a silent child cannot hold the loop past the 20-second
    // deadline.
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // Anything but one byte means the child closed its output or the read failed. baseUrl_ is set
    // only by a complete line, so a partial address is dropped.
    if (::read(out_, &c, 1) != 1) break;
    if (c == '\n') {
      baseUrl_ = line;
      break;
    }
    line += c;
  }
  const auto colon = baseUrl_.rfind(':');
  if (colon != std::string::npos) port_ = std::stoi(baseUrl_.substr(colon + 1));
  if (baseUrl_.empty()) ADD_FAILURE() << "the local gateway printed no address";
}

LocalGateway::~LocalGateway() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    // Waiting after the signal reaps the child, so no gateway outlives its object; the destructor
    // blocks until the child has exited.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (out_ >= 0) ::close(out_);
}

std::string LocalGateway::get(const std::string& path) const {
  httplib::Client client("127.0.0.1", port_);
  const auto reply = client.Get(path.c_str());
  if (!reply || reply->status != 200) {
    ADD_FAILURE() << "GET " << path << " failed";
    return {};
  }
  return reply->body;
}

void LocalGateway::post(const std::string& path,
                        const std::multimap<std::string, std::string>& params) const {
  httplib::Client client("127.0.0.1", port_);
  httplib::Params p(params.begin(), params.end());
  const auto reply = client.Post(path.c_str(), p);
  if (!reply || reply->status != 200) ADD_FAILURE() << "POST " << path << " failed";
}

std::vector<LocalGateway::Line> LocalGateway::outbox() const {
  return ParseLines(get("/_sim/outbox?format=lines"));
}

std::vector<LocalGateway::Line> LocalGateway::requests() const {
  return ParseLines(get("/_sim/requests?format=lines"));
}

std::vector<std::string> LocalGateway::pages() const {
  std::vector<std::string> out;
  // A request without a page adds an empty string, so the result keeps one entry per request.
  for (auto& r : requests()) out.push_back(r["page"]);
  return out;
}

std::string LocalGateway::lastBody() const {
  return get("/_sim/requests/last/body");
}

void LocalGateway::reset() const {
  post("/_sim/reset", {});
}

void LocalGateway::setFault(std::string_view page, std::string_view kind, std::string_view text) const {
  post("/_sim/faults",
       {{"page", std::string(page)}, {"kind", std::string(kind)}, {"text", std::string(text)}});
}

}  // namespace vlrs::testing
