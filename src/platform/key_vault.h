#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// Where the secret protector's key may live instead of a file beside the settings (the desktop's
// keyring). The key travels as text (base64).
class KeyVault {
 public:
  virtual ~KeyVault() = default;
  // Whether the vault answers at all; asked once, at the first use.
  virtual bool available() = 0;
  // The stored key, or nothing when there is none (or the vault does not answer).
  virtual std::optional<std::string> load() = 0;
  // True once the key is stored.
  virtual bool store(std::string_view key) = 0;
};

}  // namespace vlrs
