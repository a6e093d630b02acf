#pragma once
#include <cstdint>
#include <string_view>

namespace vlrs {

// How a message of n characters is charged. Characters, not bytes: "é" is one.
inline constexpr std::int64_t kSingleSmsChars = 160;  // one SMS up to this length
inline constexpr std::int64_t kSmsPartChars = 153;    // longer texts travel in parts of this size
inline constexpr std::int64_t kLongSmsChars = 459;    // one long SMS carries up to three parts

// 1 up to 160 characters, else the number of 153-character parts (161..306: 2, 307..459: 3, ...).
std::int64_t SmsCount(std::int64_t chars);
// 1 up to 459 characters, else the number of 459-character pieces (460..918: 2, ...).
std::int64_t LongSmsCount(std::int64_t chars);

// The same for a UTF-8 text.
std::int64_t MessageChars(std::string_view utf8);
std::int64_t SmsCount(std::string_view utf8);
std::int64_t LongSmsCount(std::string_view utf8);

}  // namespace vlrs
