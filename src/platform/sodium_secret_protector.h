#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_vault.h"
#include "ports/secret_protector.h"

namespace vlrs {

// Protects secrets with libsodium's secretbox under a per-user random key. Stored form: "enc1:" +
// base64(nonce + ciphertext), wherever the key lives. With a vault that answers (the desktop keyring)
// the key is kept there; otherwise in a file beside the settings (mode 0600). Either is created on
// first protect. A key file found while the vault answers moves into the vault (and the file goes once
// the vault gives the key back), so what it protected stays readable. Nothing here puts a secret in an
// error text.
class SodiumSecretProtector : public SecretProtector {
 public:
  inline static constexpr const char* kKeyFileName = "secret.key";
  inline static constexpr std::string_view kPrefix = "enc1:";

  // `directory` holds the key file (the settings folder); `vault` may be null.
  explicit SodiumSecretProtector(std::filesystem::path directory, std::unique_ptr<KeyVault> vault = nullptr);
  ~SodiumSecretProtector() override;

  // Throws RuntimeError when the key cannot be read or created.
  std::string protect(std::string_view secret) override;
  // Nothing for a text without the prefix, damaged ciphertext, or a missing key.
  std::optional<std::string> unprotect(std::string_view stored) override;

  const std::filesystem::path& keyPath() const { return keyFile_; }

 private:
  using Key = std::array<unsigned char, 32>;
  bool loadKey();    // false when there is no usable key
  void createKey();  // throws when it cannot
  bool loadFileKey();
  void createFileKey();
  bool loadVaultKey();
  bool storeInVault();
  void moveFileKeyIntoVault();

  std::unique_ptr<KeyVault> vault_;
  std::filesystem::path dir_;
  std::filesystem::path keyFile_;
  Key key_{};
  bool haveKey_ = false;
};

}  // namespace vlrs
