/*
 * Encrypts short secrets with one symmetric key and returns them as prefixed base64 text.
 * protect() and unprotect() both get the key through loadKey(), which tries memory, then the
 * vault, then the key file, and moves a file key into the vault when one answers. Only protect()
 * creates a key when none is found. key_ holds a usable key only while haveKey_ is true, so the
 * two are set together, and temporary key copies are wiped.
 */
#include "platform/sodium_secret_protector.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/runtime_error.h"
#include "platform/user_dirs.h"

namespace vlrs {

namespace {

constexpr int kErrPathFileAccess = 75;

[[noreturn]] void ThrowKeyError(const std::filesystem::path& file, std::string_view what, int err) {
  throw RuntimeError(kErrPathFileAccess,
                     "The key file " + file.string() + " cannot be " + std::string(what) +
                         (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) + ".");
}

bool SodiumReady() {
  // sodium_init() returns 1 when it has already run, so calling this before every use is fine.
  return sodium_init() >= 0;
}

// Wipes a buffer that held a secret when it goes.
struct WipedBytes {
  explicit WipedBytes(std::size_t n) : bytes(n) {}
  ~WipedBytes() {
    if (!bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
  }
  // Must keep its first size: growing would move the bytes and leave the old copy unwiped.
  std::vector<unsigned char> bytes;
};

}  // namespace

SodiumSecretProtector::SodiumSecretProtector(std::filesystem::path directory, std::unique_ptr<KeyVault> vault)
    : vault_(std::move(vault)), dir_(std::move(directory)), keyFile_(dir_ / kKeyFileName) {}

SodiumSecretProtector::~SodiumSecretProtector() {
  sodium_memzero(key_.data(), key_.size());
}

bool SodiumSecretProtector::loadKey() {
  if (haveKey_) return true;
  const bool vaultAnswers = vault_ != nullptr && vault_->available();
  if (vaultAnswers && loadVaultKey()) return true;
  if (!loadFileKey()) return false;
  if (vaultAnswers) moveFileKeyIntoVault();
  return true;
}

void SodiumSecretProtector::createKey() {
  if (vault_ != nullptr && vault_->available()) {
    randombytes_buf(key_.data(), key_.size());
    // Read back before use, so nothing is encrypted with a key the vault accepted but cannot
    // return.
    if (storeInVault() && loadVaultKey()) return;
    sodium_memzero(key_.data(), key_.size());
    haveKey_ = false;
  }
  createFileKey();
}

bool SodiumSecretProtector::loadVaultKey() {
  const std::optional<std::string> text = vault_->load();
  if (!text) return false;
  Key k{};
  std::size_t length = 0;
  // A key that is too long or has stray characters fails to decode; one that is too short decodes,
  // and the length check refuses it. key_ changes only on success.
  const bool ok = sodium_base642bin(k.data(), k.size(), text->data(), text->size(), nullptr, &length, nullptr,
                                    sodium_base64_VARIANT_ORIGINAL) == 0 &&
                  length == k.size();
  if (ok) {
    key_ = k;
    haveKey_ = true;
  }
  sodium_memzero(k.data(), k.size());
  return ok;
}

bool SodiumSecretProtector::storeInVault() {
  std::string text(sodium_base64_ENCODED_LEN(key_.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), key_.data(), key_.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing zero byte, which must not become part of the text.
  text.resize(std::strlen(text.c_str()));
  const bool stored = vault_->store(text);
  sodium_memzero(text.data(), text.size());
  return stored;
}

// The file goes only once the vault gives back the same key; else both stay as they were.
void SodiumSecretProtector::moveFileKeyIntoVault() {
  // A copy is needed because loadVaultKey() overwrites key_ with what the vault returns.
  Key fileKey = key_;
  if (storeInVault() && loadVaultKey() && sodium_memcmp(fileKey.data(), key_.data(), key_.size()) == 0) {
    ::unlink(keyFile_.c_str());
  }
  // Put back whatever the vault did, since existing secrets were encrypted with the file's key.
  key_ = fileKey;
  haveKey_ = true;
  sodium_memzero(fileKey.data(), fileKey.size());
}

bool SodiumSecretProtector::loadFileKey() {
  const int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  Key k{};
  unsigned char extra = 0;
  std::size_t got = 0;
  bool ok = true;
  while (got < k.size()) {
    const ssize_t n = ::read(fd, k.data() + got, k.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended early, so it is too short to be a key.
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  // A key file of another length is not ours.
  if (ok && ::read(fd, &extra, 1) != 0) ok = false;
  ::close(fd);
  if (ok) {
    key_ = k;
    haveKey_ = true;
  }
  sodium_memzero(k.data(), k.size());
  // Same as ok here, because callers come only while haveKey_ is false.
  return haveKey_;
}

// Writes a new key to a temporary file and then gives it the final name, so no other process can
// read a half-written key. Ends with a key in key_ or throws.
void SodiumSecretProtector::createFileKey() {
  EnsurePrivateDir(dir_);
  Key k{};
  randombytes_buf(k.data(), k.size());
  std::string tmp = (dir_ / (std::string(kKeyFileName) + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmp.data());  // mode 0600
  if (fd < 0) ThrowKeyError(keyFile_, "created", errno);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    sodium_memzero(k.data(), k.size());
    ThrowKeyError(keyFile_, "created", err);
  };
  if (::fchmod(fd, 0600) != 0) fail(errno);
  std::size_t done = 0;
  while (done < k.size()) {
    const ssize_t n = ::write(fd, k.data() + done, k.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  ::close(fd);
  // link() never replaces: when another process made a key meanwhile, that one is used.
  if (::link(tmp.c_str(), keyFile_.c_str()) == 0) {
    ::unlink(tmp.c_str());
    key_ = k;
    haveKey_ = true;
    sodium_memzero(k.data(), k.size());
    return;
  }
  // Kept now because loadFileKey() and the calls after it may change errno.
  const int linkErr = errno;
  // The other process may already have encrypted with its key, so ours is thrown away.
  if (linkErr == EEXIST && loadFileKey()) {
    ::unlink(tmp.c_str());
    sodium_memzero(k.data(), k.size());
    return;
  }
  // The file there is no usable key (wrong length): what it protected is lost anyway, so replace it.
  if (linkErr == EEXIST && ::rename(tmp.c_str(), keyFile_.c_str()) == 0) {
    key_ = k;
    haveKey_ = true;
    sodium_memzero(k.data(), k.size());
    return;
  }
  ::unlink(tmp.c_str());
  sodium_memzero(k.data(), k.size());
  ThrowKeyError(keyFile_, "created", linkErr);
}

std::string SodiumSecretProtector::protect(std::string_view secret) {
  if (!SodiumReady()) throw RuntimeError(kErrPathFileAccess, "The encryption library cannot start.");
  if (!loadKey()) createKey();
  // Laid out as nonce, tag, ciphertext: a 5-byte secret takes 24 + 16 + 5 = 45 bytes, or 60 base64
  // characters after the prefix.
  WipedBytes box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
  unsigned char* nonce = box.bytes.data();
  // A new nonce for each call: repeating one under the same key would expose how the secrets
  // relate. It is not secret and is stored in front.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce,
                        key_.data());
  std::string encoded(sodium_base64_ENCODED_LEN(box.bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), box.bytes.data(), box.bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(std::strlen(encoded.c_str()));
  return std::string(kPrefix) + encoded;
}

// Returns nothing for every failure, be it a missing prefix, bad base64, no key or a failed tag
// check.
std::optional<std::string> SodiumSecretProtector::unprotect(std::string_view stored) {
  if (stored.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  if (!SodiumReady()) return std::nullopt;
  const std::string_view encoded = stored.substr(kPrefix.size());
  if (encoded.empty()) return std::nullopt;
  // Base64 text is longer than what it encodes, so its own size is always room enough.
  WipedBytes box(encoded.size());
  std::size_t length = 0;
  if (sodium_base642bin(box.bytes.data(), box.bytes.size(), encoded.data(), encoded.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  // Without this the subtractions below would wrap around to huge sizes.
  if (length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  // No key is created here, as a new one could not open what an older one sealed.
  if (!loadKey()) return std::nullopt;
  const unsigned char* nonce = box.bytes.data();
  const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
  const std::size_t cipherLength = length - crypto_secretbox_NONCEBYTES;
  // The extra byte keeps the buffer from being empty for an empty secret: 40 bytes in all leave 16
  // of tag and 0 of text.
  WipedBytes plain(cipherLength - crypto_secretbox_MACBYTES + 1);
  // Checks the tag first, so a wrong key or altered text gives nothing instead of garbage.
  if (crypto_secretbox_open_easy(plain.bytes.data(), cipher, cipherLength, nonce, key_.data()) != 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(plain.bytes.data()),
                     cipherLength - crypto_secretbox_MACBYTES);
}

}  // namespace vlrs
