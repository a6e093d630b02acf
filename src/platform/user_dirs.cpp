/*
 * Finds the per-user folders from the environment and creates them for the user alone. An absolute
 * XDG variable wins, then a folder below the home. The path functions create nothing, so
 * EnsurePrivateDir has to run before a file is put there.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

constexpr int kErrPathFileAccess = 75;

std::filesystem::path HomeDir() {
  // An unset, empty or relative HOME falls through to the password database.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  passwd pw{};
  passwd* found = nullptr;
  // Holds the strings pw points to; the returned path copies pw_dir before it goes.
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  throw RuntimeError(kErrPathFileAccess, "The home folder cannot be found: HOME is not set.");
}

// The base-directory rules ignore a relative value.
std::filesystem::path BaseDir(const char* variable, const char* belowHome) {
  if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') return v;
  return HomeDir() / belowHome;
}

}  // namespace

std::filesystem::path UserConfigDir() {
  return BaseDir("XDG_CONFIG_HOME", ".config") / kUserDirName;
}

std::filesystem::path UserStateDir() {
  return BaseDir("XDG_STATE_HOME", ".local/state") / kUserDirName;
}

void EnsurePrivateDir(const std::filesystem::path& dir) {
  std::error_code ec;
  // An error here is not looked at, since the mkdir below then fails and reports it. Parents get
  // default permissions, not 0700.
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    // Saved at once, because building the message may change errno.
    const int err = errno;
    throw RuntimeError(kErrPathFileAccess,
                       "The folder " + dir.string() + " cannot be created: " + std::strerror(err) + ".");
  }
  struct stat st {};
  // EEXIST also comes back for a plain file, so the type is checked.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    throw RuntimeError(kErrPathFileAccess, "The path " + dir.string() + " is not a folder.");
  }
  // Settings and keys are the user's alone: take away what others may do, add nothing.
  if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(dir.c_str(), st.st_mode & 0700);
}

}  // namespace vlrs
