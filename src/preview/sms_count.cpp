/*
 * Turns message lengths into SMS and long SMS counts; the UTF-8 overloads count characters first,
 * and even an empty text counts as 1.
 */
#include "preview/sms_count.h"

#include "base/text.h"

namespace vlrs {

namespace {

// Rounds up: 161 characters in parts of 153 give (161 + 152) / 153 = 2.
std::int64_t PiecesOf(std::int64_t chars, std::int64_t pieceSize) {
  return (chars + pieceSize - 1) / pieceSize;
}

}  // namespace

std::int64_t SmsCount(std::int64_t chars) {
  return chars <= kSingleSmsChars ? 1 : PiecesOf(chars, kSmsPartChars);
}

std::int64_t LongSmsCount(std::int64_t chars) {
  return chars <= kLongSmsChars ? 1 : PiecesOf(chars, kLongSmsChars);
}

std::int64_t MessageChars(std::string_view utf8) {
  return static_cast<std::int64_t>(CharCount(utf8));
}

std::int64_t SmsCount(std::string_view utf8) {
  return SmsCount(MessageChars(utf8));
}

std::int64_t LongSmsCount(std::string_view utf8) {
  return LongSmsCount(MessageChars(utf8));
}

}  // namespace vlrs
