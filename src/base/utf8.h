#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vlrs {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// One step of UTF-8 decoding. An invalid or truncated sequence, an overlong form, a surrogate or a
// value beyond U+10FFFF yields kReplacementChar with valid == false and consumes one byte, so every
// text decodes to a sequence of characters and nothing is skipped.
struct Utf8Step {
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool valid = true;
};
Utf8Step DecodeUtf8At(std::string_view s, std::size_t pos);

// Appends one code point as UTF-8 (surrogates and values beyond U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace vlrs
