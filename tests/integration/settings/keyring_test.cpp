// The protector's key in a real desktop keyring: a D-Bus session with gnome-keyring-daemon started
// for the test. The outer test starts the session and runs this program's in-session test inside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/secret_service_key_vault.h"
#include "platform/sodium_secret_protector.h"
#include "support/temp_dir.h"

namespace vlrs {
namespace {

using testing::ReadAll;
using testing::TempDir;

// Set in the session the outer test starts: only there does the in-session test run.
constexpr const char* kInSession = "VLRS_TEST_KEYRING_SESSION";
constexpr int kNoDaemon = 77;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

TEST(KeyringTest, TheKeyLivesInARealKeyringStartedForTheTest) {
  if (!OnPath("dbus-run-session") || !OnPath("gnome-keyring-daemon")) {
    GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed (scripts/setup installs them)";
  }
  // The keyring's files and sockets stay in the test's folder.
  TempDir home;
  std::filesystem::create_directories(home.path() / "run");
  std::filesystem::permissions(home.path() / "run", std::filesystem::perms::owner_all);
  const std::string output = (home.path() / "output.txt").string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command =
      "cd " + Quoted(home.path().string()) + " && env HOME=" + Quoted(home.path().string()) +
      " XDG_DATA_HOME=" + Quoted((home.path() / "data").string()) +
      " XDG_CACHE_HOME=" + Quoted((home.path() / "cache").string()) +
      " XDG_RUNTIME_DIR=" + Quoted((home.path() / "run").string()) + " " + kInSession + "=1" +
      " dbus-run-session -- sh -c 'printf keyring-test | gnome-keyring-daemon --unlock --components=secrets "
      ">/dev/null 2>&1 || exit " +
      std::to_string(kNoDaemon) + "; exec \"$0\" --gtest_filter=KeyringInSessionTest.*' " + Quoted(self) +
      " >" + Quoted(output) + " 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << ReadAll(output);
  if (WEXITSTATUS(status) == kNoDaemon) {
    GTEST_SKIP() << "gnome-keyring-daemon could not start in a D-Bus session here: " << ReadAll(output);
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(output);
  EXPECT_NE(ReadAll(output).find("[  PASSED  ] 1 test"), std::string::npos) << ReadAll(output);
}

std::unique_ptr<SodiumSecretProtector> WithKeyring(const std::filesystem::path& folder) {
  return std::make_unique<SodiumSecretProtector>(folder, std::make_unique<SecretServiceKeyVault>(folder));
}

TEST(KeyringInSessionTest, TheKeyIsKeptInTheKeyringAndAKeyFileMovesThere) {
  if (std::getenv(kInSession) == nullptr)
    GTEST_SKIP() << "runs inside the keyring session the test above starts";
  ASSERT_TRUE(SecretServiceKeyVault("/x").available()) << "no Secret Service in the session";

  // A new key goes into the keyring: no file beside the settings, and another run reads the value.
  TempDir settings;
  const std::string stored = WithKeyring(settings.path())->protect("pr0xy-secret");
  EXPECT_FALSE(std::filesystem::exists(settings.path() / SodiumSecretProtector::kKeyFileName));
  EXPECT_EQ(WithKeyring(settings.path())->unprotect(stored), "pr0xy-secret");
  // Another settings folder has a key of its own.
  TempDir other;
  EXPECT_EQ(WithKeyring(other.path())->unprotect(stored), std::nullopt);

  // A value protected under a key file stays readable once the keyring runs; the key moves there.
  TempDir before;
  const std::string old = SodiumSecretProtector(before.path()).protect("old-secret");
  ASSERT_TRUE(std::filesystem::exists(before.path() / SodiumSecretProtector::kKeyFileName));
  EXPECT_EQ(WithKeyring(before.path())->unprotect(old), "old-secret");
  EXPECT_FALSE(std::filesystem::exists(before.path() / SodiumSecretProtector::kKeyFileName));
  EXPECT_EQ(WithKeyring(before.path())->unprotect(old), "old-secret");
}

TEST(KeyringTest, WithoutASecretServiceTheKeyFileIsUsed) {
  // No session bus here: the vault does not answer and the 0600 file holds the key.
  TempDir settings;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  const std::string stored = WithKeyring(settings.path())->protect("s");
  EXPECT_TRUE(std::filesystem::exists(settings.path() / SodiumSecretProtector::kKeyFileName));
  EXPECT_EQ(SodiumSecretProtector(settings.path()).unprotect(stored), "s");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace vlrs
