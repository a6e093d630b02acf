#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/column_letters.h"

namespace vlrs {

// Texts and checks the row-wise, grouped and filtered sends share.

// A message of more than this many characters asks before it goes as a long SMS.
inline constexpr std::size_t kLongMessageChars = 160;
bool IsLongMessage(std::string_view message);

// Nothing but spaces (or nothing at all).
bool IsBlank(std::string_view text);

// "(7)", as the boxes write a row.
std::string RowText(std::int32_t row);

// "U+4E2D '中'".
std::string DescribeCharacter(char32_t codePoint);

// The first character of a text that Windows-1252 cannot carry (it would reach the gateway as "?").
std::optional<char32_t> FirstUnsendable(std::string_view text);

// "<what> contains a character that cannot be sent (U+4E2D '中') for the row(7)."; without a row the
// text ends after the character.
std::string UnsendableText(std::string_view what, char32_t codePoint, std::optional<std::int32_t> row = {});
inline constexpr std::string_view kWhatMessage = "SMS message";
inline constexpr std::string_view kWhatSchedulerTitle = "Scheduler title";
inline constexpr std::string_view kWhatSenderId = "Sender ID";

// The row-wise and filtered sends ask per row, the grouped send per group.
std::string LongMessageQuestion(std::int32_t row);
inline constexpr std::string_view kGroupLongMessageQuestion =
    "SMS message contains more than 160 characters.\r\nWould you like to send more than 160 characters.";

std::string EmptyMessageText(std::int32_t row);

// The grouped and filtered sends schedule all their messages for one moment; a schedule per row
// (the "Dynamic Scheduler" tab) has no minutes for them.
inline constexpr std::string_view kOneMomentScheduleOnlyText =
    "Grouped and filtered sends take one date and time for all their messages. Please use the Static "
    "Scheduler.";

}  // namespace vlrs
