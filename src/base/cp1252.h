#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// The gateway's code page. Text is UTF-8 inside; at the gateway boundary it becomes Windows-1252.

// UTF-8 -> Windows-1252 bytes; a character the code page cannot carry becomes '?'. Callers that must
// not lose text check with FindFirstUnencodable first.
std::string Utf8ToCp1252(std::string_view utf8);
// The same, appended to `out`: a text composed of many pieces is encoded once, in place.
void AppendCp1252(std::string& out, std::string_view utf8);
// The Windows-1252 byte of one code point, or -1 when the code page has none.
int Cp1252ByteOf(char32_t codePoint);
// Windows-1252 bytes -> UTF-8. The five unassigned bytes map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);
// The same, appended to `out` (runs of ASCII copied as they stand).
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

struct UnencodableChar {
  std::size_t charIndex = 0;  // index of the character (code points) in the text
  char32_t codePoint = 0;     // 0xFFFD for an invalid UTF-8 sequence
};
std::optional<UnencodableChar> FindFirstUnencodable(std::string_view utf8);

// Encodes one code point as UTF-8.
std::string Utf8FromCodePoint(char32_t cp);

}  // namespace vlrs
