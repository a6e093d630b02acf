/*
 * Hashes a list of text pieces in order with the Windows crypto provider and spells the digest in
 * hex; "ab" and "c" give the same result as "abc". Any failed step throws.
 */
#include "win/sha256.h"

// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

#include "base/runtime_error.h"
#include "win/win_error.h"

namespace vlrs::win {

std::string Sha256Hex(const std::vector<std::string_view>& pieces) {
  HCRYPTPROV provider = 0;
  // CRYPT_VERIFYCONTEXT asks for no stored keys, which hashing does not need.
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
    throw RuntimeError(kErrPathFileAccess,
                       "The hash provider cannot start: " + SystemErrorText(GetLastError()));
  }
  HCRYPTHASH hash = 0;
  bool ok = CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash);
  for (std::string_view piece : pieces) {
    if (!ok) break;
    ok =
        CryptHashData(hash, reinterpret_cast<const BYTE*>(piece.data()), static_cast<DWORD>(piece.size()), 0);
  }
  BYTE digest[32];
  DWORD size = sizeof digest;
  // ok carries the first failure past the remaining steps, so hash and provider are released
  // before the throw.
  ok = ok && CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0) && size == sizeof digest;
  if (hash) CryptDestroyHash(hash);
  CryptReleaseContext(provider, 0);
  if (!ok) throw RuntimeError(kErrPathFileAccess, "The hash of a request cannot be made.");
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (BYTE b : digest) {
    // High half first: 0xA7 gives 10 and 7, written "a7".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace vlrs::win
