/*
 * Starts tinyproxy as a child process with a configuration written for the given user and
 * password, and ends it with the object. The constructor picks a port, writes the file, spawns the
 * binary and waits until a connection succeeds. A failed step leaves ready() false instead of
 * throwing, so check it before using the port.
 */
#pragma once
// A real tinyproxy with basic authentication on a loopback port, run in the foreground for one test.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "loopback.h"

extern char** environ;

namespace vlrs::testing {

class TinyproxyProcess {
 public:
  static std::string BinaryPath() {
    // The first executable candidate wins; an empty string means that none was found.
    for (const char* candidate : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy", "/usr/local/bin/tinyproxy"}) {
      if (::access(candidate, X_OK) == 0) return candidate;
    }
    return {};
  }

  TinyproxyProcess(const std::string& user, const std::string& password) {
    const std::string binary = BinaryPath();
    if (binary.empty()) return;
    port_ = FreeLoopbackPortBelow32768();
    if (port_ == 0) return;
    // Process id and port together keep the directories of parallel test runs apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("vlrs-tinyproxy-" + std::to_string(::getpid()) + "-" + std::to_string(port_));
    std::filesystem::create_directories(dir_);
    const auto config = dir_ / "tinyproxy.conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before tinyproxy opens it.
    std::ofstream(config) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
                          << "Allow 127.0.0.1\nLogLevel Critical\nBasicAuth " << user << " " << password
                          << "\n";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string configPath = config.string();
    // With -d tinyproxy stays in the foreground, so pid_ is the proxy itself and not a parent that
    // has already exited. The strings behind these pointers must live until the spawn returns.
    std::vector<char*> argv{const_cast<char*>(binary.c_str()), const_cast<char*>("-d"),
                            const_cast<char*>("-c"), const_cast<char*>(configPath.c_str()), nullptr};
    const int rc = ::posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      return;
    }
    ready_ = waitUntilListening();
  }

  ~TinyproxyProcess() {
    // The test also keeps kill away from -1, which would signal every process the user may signal.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TinyproxyProcess(const TinyproxyProcess&) = delete;
  TinyproxyProcess& operator=(const TinyproxyProcess&) = delete;

  bool ready() const { return ready_; }
  int port() const { return port_; }

 private:
  bool waitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG gives 0 while the child runs. Once it returns the id the child has been reaped, so
      // pid_ is reset to keep the destructor from signalling an id that may be reused.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // it ended (the port was taken, or the configuration refused)
        return false;
      }
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      addr.sin_port = htons(static_cast<uint16_t>(port_));
      const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout pid_ stays set, so the destructor still ends the child.
    return false;
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path dir_;
  bool ready_ = false;
};

}  // namespace vlrs::testing
