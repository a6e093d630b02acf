/*
 * Encrypts a secret with the Windows data protection calls into prefixed base64 text, and turns
 * such text back into the secret. Both directions pass the same entropy, and the encrypted bytes
 * go out through Base64 and come back through FromBase64. They fail differently: protect throws,
 * while unprotect answers nullopt when the text has another form or cannot be decrypted.
 */
#include "win/dpapi_secret_protector.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "win/win_error.h"

namespace vlrs::win {

namespace {

constexpr std::string_view kPrefix = "dpapi:";
// Decryption needs these exact bytes again: change them and the values already stored no longer
// decrypt. Both callers leave out the terminating null.
constexpr char kEntropy[] = "vlrs-excel proxy password";

// The blob borrows the bytes without copying them, so data must outlive the call that is given the
// blob.
DATA_BLOB BlobOf(const void* data, std::size_t size) {
  return DATA_BLOB{static_cast<DWORD>(size), static_cast<BYTE*>(const_cast<void*>(data))};
}

std::string Base64(const BYTE* data, DWORD size) {
  DWORD chars = 0;
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  if (!CryptBinaryToStringA(data, size, flags, nullptr, &chars)) return {};
  // The first call's count includes the terminating null and the second's does not, so the text is
  // cut back afterwards.
  std::string out(chars, '\0');
  if (!CryptBinaryToStringA(data, size, flags, out.data(), &chars)) return {};
  out.resize(chars);
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::optional<std::vector<BYTE>> FromBase64(std::string_view text) {
  DWORD bytes = 0;
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, nullptr,
                            &bytes, nullptr, nullptr)) {
    return std::nullopt;
  }
  std::vector<BYTE> out(bytes);
  if (!CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64, out.data(),
                            &bytes, nullptr, nullptr)) {
    return std::nullopt;
  }
  out.resize(bytes);
  return out;
}

}  // namespace

std::string DpapiSecretProtector::protect(std::string_view secret) {
  DATA_BLOB in = BlobOf(secret.data(), secret.size());
  DATA_BLOB entropy = BlobOf(kEntropy, sizeof kEntropy - 1);
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    throw RuntimeError(kErrPathFileAccess,
                       "The password cannot be protected: " + SystemErrorText(GetLastError()));
  }
  std::string encoded = Base64(out.pbData, out.cbData);
  LocalFree(out.pbData);
  if (encoded.empty()) throw RuntimeError(kErrPathFileAccess, "The password cannot be protected.");
  return std::string(kPrefix) + encoded;
}

std::optional<std::string> DpapiSecretProtector::unprotect(std::string_view stored) {
  // substr clips at the end of a shorter text, which then fails the comparison; "dpapi:" with
  // nothing after it is refused too.
  if (stored.substr(0, kPrefix.size()) != kPrefix || stored.size() == kPrefix.size()) return std::nullopt;
  auto bytes = FromBase64(stored.substr(kPrefix.size()));
  if (!bytes || bytes->empty()) return std::nullopt;
  DATA_BLOB in = BlobOf(bytes->data(), bytes->size());
  DATA_BLOB entropy = BlobOf(kEntropy, sizeof kEntropy - 1);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::nullopt;
  }
  std::string secret(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The system's buffer holds the plain secret, so it is wiped before it is freed.
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return secret;
}

}  // namespace vlrs::win
