#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// Protects a secret at rest (the stored proxy password).
class SecretProtector {
 public:
  virtual ~SecretProtector() = default;
  // The text to store; never the secret itself.
  virtual std::string protect(std::string_view secret) = 0;
  // The secret, or nothing when the stored text is not a protected value (one saved in the clear,
  // or damaged).
  virtual std::optional<std::string> unprotect(std::string_view stored) = 0;
};

}  // namespace vlrs
