#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ports/secret_protector.h"

namespace vlrs {

// Protects secrets with libsodium's secretbox under a per-user random key kept in a file beside the
// settings (mode 0600, created on first protect). Stored form: "enc1:" + base64(nonce + ciphertext).
// Nothing here puts a secret in an error text.
class SodiumSecretProtector : public SecretProtector {
 public:
  inline static constexpr const char* kKeyFileName = "secret.key";
  inline static constexpr std::string_view kPrefix = "enc1:";

  // `directory` holds the key file (the settings folder).
  explicit SodiumSecretProtector(std::filesystem::path directory);
  ~SodiumSecretProtector() override;

  // Throws RuntimeError when the key cannot be read or created.
  std::string protect(std::string_view secret) override;
  // Nothing for a text without the prefix, damaged ciphertext, or a missing key.
  std::optional<std::string> unprotect(std::string_view stored) override;

  const std::filesystem::path& keyPath() const { return keyFile_; }

 private:
  using Key = std::array<unsigned char, 32>;
  bool loadKey();    // false when there is no usable key file
  void createKey();  // throws when it cannot

  std::filesystem::path dir_;
  std::filesystem::path keyFile_;
  Key key_{};
  bool haveKey_ = false;
};

}  // namespace vlrs
