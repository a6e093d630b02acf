#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// The gateway's form encoding. The text is taken as Windows-1252 bytes; ASCII letters and digits stay,
// a space becomes "+", every other byte becomes "%0X" below 16 and "%XX" (upper case) otherwise.
std::string UrlEncode(std::string_view utf8);
// The same, appended to `out` without a copy of the text in between.
void AppendUrlEncoded(std::string& out, std::string_view utf8);

// The inverse, for whoever reads such a form: "+" is a space, "%XX" (either case) one byte; a "%" not
// followed by two hex digits stays as it is. Gives the raw bytes (Windows-1252 when they came from
// UrlEncode).
std::string UrlDecode(std::string_view encoded);

}  // namespace vlrs
