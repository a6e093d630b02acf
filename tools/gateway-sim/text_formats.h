#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"

namespace vlrs::sim {

// A JSON string literal; invalid UTF-8 becomes U+FFFD, control characters \u00XX.
std::string JsonString(std::string_view utf8);
std::string JsonNumberOrNull(const std::optional<long long>& v);

// Lower-case hex, two digits per byte.
std::string HexBytes(std::string_view bytes);

// A value of the line format: "\\" for a backslash, "\t", "\n", "\r", and "\xHH" for other bytes
// below 0x20 and for 0x7F, so a value never holds a tab or a line break.
std::string LineValue(std::string_view utf8);

// A local moment as "YYYY-MM-DDTHH:MM:SS", the form of --clock and /_sim/clock.
std::optional<LocalDateTime> ParseIsoMoment(std::string_view text);
std::string IsoMoment(const LocalDateTime& t);

}  // namespace vlrs::sim
