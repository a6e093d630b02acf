#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "ports/random.h"

namespace vlrs {

class Context;

// Error number of a code the code page cannot hold.
inline constexpr int kErrInvalidProcedureCall = 5;
inline constexpr const char* kInvalidProcedureCallText = "Invalid procedure call or argument";

// The gateway's password field, new at every call. S is the digit sum of year + month + day + hour +
// minute + second of `now`; the j-th of the L characters (its Windows-1252 code) is raised by
// S + (L - j); a character of code S is put in before the r-th one (r = floor(u * L) + 1) and the
// character of code r is appended. The result is UTF-8 text whose Windows-1252 encoding carries those
// codes; an empty password gives the single character of code 1.
// Throws RuntimeError 5 ("Invalid procedure call or argument") when a code would exceed 255.
std::string ScramblePassword(std::string_view password, const LocalDateTime& now, Random& random);

// The inverse on the Windows-1252 bytes of a scrambled field: gives the password as Windows-1252
// bytes, nothing when the field is malformed.
std::optional<std::string> UnscramblePassword(std::string_view scrambledCp1252Bytes);

// UrlEncode(ScramblePassword(Trim(Password), clock now, random)) from the context.
std::string ScrambledPasswordField(Context& context);

}  // namespace vlrs
