/*
 * Checks SodiumSecretProtector against real files in a temporary folder: protect turns a password
 * into text starting with "enc1:", and unprotect gives the password back or nullopt. The two calls
 * share one 32-byte key file, secret.key, which the first protect creates and later instances on
 * the same folder reuse. Several tests therefore build a second protector on the same folder, to
 * show that the key comes from disk and not from memory. The last test passes the protected text
 * through the settings file as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_settings_store.h"
#include "platform/sodium_secret_protector.h"
#include "shell/settings_keys.h"
#include "support/temp_dir.h"

namespace vlrs {
namespace {

using testing::ModeOf;
using testing::ReadAll;
using testing::WriteAll;

// dir() names a subfolder that TempDir does not create, so each test starts with neither folder
// nor key unless it makes them itself.
class SodiumSecretProtectorTest : public ::testing::Test {
 protected:
  std::filesystem::path dir() const { return tmp_.path() / "vlrs-excel"; }
  testing::TempDir tmp_;
};

TEST_F(SodiumSecretProtectorTest, TheStoredTextIsNotThePassword) {
  SodiumSecretProtector p(dir());
  const std::string password = "S3cret-Proxy-Pass";
  const std::string stored = p.protect(password);
  EXPECT_EQ(stored.rfind("enc1:", 0), 0u);
  EXPECT_EQ(stored.find(password), std::string::npos);
  EXPECT_NE(p.protect(password), stored);  // a fresh nonce every time
  EXPECT_EQ(p.unprotect(stored), password);
}

TEST_F(SodiumSecretProtectorTest, TheKeyFileIsCreatedOnceAndKeptPrivate) {
  std::string stored;
  {
    // Constructing the protector writes nothing; the key file appears with the first protect.
    SodiumSecretProtector p(dir());
    EXPECT_FALSE(std::filesystem::exists(p.keyPath()));
    stored = p.protect("pw");
    EXPECT_EQ(std::filesystem::file_size(p.keyPath()), 32u);
    EXPECT_EQ(ModeOf(p.keyPath()), 0600u);
    EXPECT_EQ(ModeOf(dir()), 0700u);
  }
  const std::string key = ReadAll(dir() / "secret.key");
  SodiumSecretProtector later(dir());
  EXPECT_EQ(later.unprotect(stored), "pw");
  later.protect("other");
  EXPECT_EQ(ReadAll(dir() / "secret.key"), key);
}

TEST_F(SodiumSecretProtectorTest, AClearTextValueIsNotAProtectedOne) {
  SodiumSecretProtector p(dir());
  // The prefix must match exactly and at the first character: upper case, a leading space or a
  // missing colon all make the value clear text.
  for (const char* clear : {"", "plainpassword", "enc1", "ENC1:abc", " enc1:abc"}) {
    EXPECT_EQ(p.unprotect(clear), std::nullopt) << clear;
  }
  // Reading never creates a key.
  EXPECT_FALSE(std::filesystem::exists(p.keyPath()));
}

TEST_F(SodiumSecretProtectorTest, DamagedCiphertextGivesNothing) {
  SodiumSecretProtector p(dir());
  const std::string stored = p.protect("password");
  std::string flipped = stored;
  // Picks 'B' when the character is already 'A', so the text is sure to differ from the stored
  // one.
  flipped[flipped.size() / 2 + 3] = flipped[flipped.size() / 2 + 3] == 'A' ? 'B' : 'A';
  const std::vector<std::string> damaged = {
      flipped,         stored.substr(0, stored.size() - 4), "enc1:", "enc1:not base64 at all!", "enc1:AAAA",
      stored + "AAAA", "enc1:" + std::string(200, 'A'),
  };
  for (const auto& d : damaged) EXPECT_EQ(p.unprotect(d), std::nullopt) << d;
}

TEST_F(SodiumSecretProtectorTest, AnotherUsersKeyCannotOpenIt) {
  SodiumSecretProtector p(dir());
  const std::string stored = p.protect("password");
  SodiumSecretProtector other(tmp_.path() / "other-user");
  // Gives the second folder a key of its own. Without this call unprotect could fail merely
  // because no key exists there.
  other.protect("x");
  EXPECT_EQ(other.unprotect(stored), std::nullopt);
}

TEST_F(SodiumSecretProtectorTest, ADamagedKeyFileIsReplacedOnTheNextProtect) {
  std::filesystem::create_directories(dir());
  // Five bytes where the key needs 32: unprotect must give nothing, and protect must write a new
  // key in place of this one.
  WriteAll(dir() / "secret.key", "short");
  SodiumSecretProtector p(dir());
  EXPECT_EQ(p.unprotect("enc1:" + std::string(64, 'A')), std::nullopt);
  const std::string stored = p.protect("pw");
  EXPECT_EQ(std::filesystem::file_size(dir() / "secret.key"), 32u);
  EXPECT_EQ(SodiumSecretProtector(dir()).unprotect(stored), "pw");
}

TEST_F(SodiumSecretProtectorTest, AProtectedPasswordRoundTripsThroughTheSettingsFile) {
  const std::vector<std::string> passwords = {"p@ss=word\n", " spaced ", "caf\xC3\xA9", std::string(300, 'x'),
                                              ""};
  for (const auto& pw : passwords) {
    {
      // The inner scope destroys the writing store and protector, so the read below starts from
      // what is on disk.
      IniSettingsStore store(dir());
      SodiumSecretProtector p(dir());
      store.save(kSettingsApp, kSectionProxySettings, kKeyProxyUserPWD, p.protect(pw));
    }
    // Searching for an empty string would succeed at position 0, so the empty password is replaced
    // by a byte that must not occur in the file.
    EXPECT_EQ(ReadAll(dir() / "settings.ini").find(pw.empty() ? std::string("\x01") : pw), std::string::npos);
    IniSettingsStore store(dir());
    SodiumSecretProtector p(dir());
    EXPECT_EQ(p.unprotect(store.read(kSettingsApp, kSectionProxySettings, kKeyProxyUserPWD, "")), pw);
  }
}

}  // namespace
}  // namespace vlrs
