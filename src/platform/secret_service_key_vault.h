#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_vault.h"

namespace vlrs {

// The key in the Secret Service (the desktop keyring: GNOME Keyring, KWallet ...) through libsecret,
// one item per settings folder. Without a session bus or a running service it is not available, and
// the protector keeps its key file.
class SecretServiceKeyVault : public KeyVault {
 public:
  explicit SecretServiceKeyVault(std::filesystem::path settingsFolder);
  ~SecretServiceKeyVault() override;

  bool available() override;
  std::optional<std::string> load() override;
  bool store(std::string_view key) override;

 private:
  struct Library;

  std::string folder_;
  std::optional<bool> available_;
  std::unique_ptr<Library> library_;  // once available() has asked
};

}  // namespace vlrs
