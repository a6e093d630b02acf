#pragma once
#include "ports/secret_protector.h"

namespace vlrs::win {

// The proxy password protected by the system for the current user (CryptProtectData), stored as
// "dpapi:" and the base64 of the protected bytes. The entropy ties the value to this use, so another
// program's protected blob is not taken for ours.
class DpapiSecretProtector : public SecretProtector {
 public:
  std::string protect(std::string_view secret) override;
  std::optional<std::string> unprotect(std::string_view stored) override;
};

}  // namespace vlrs::win
