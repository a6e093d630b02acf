#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// Removes spaces (only U+0020) at both ends; tabs and line breaks stay.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Replaces every occurrence of `from` (non-empty) by `to`, left to right, in one pass.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Splits at every occurrence of `sep`; an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::string RemoveChars(std::string_view s, std::string_view chars);

std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// UTF-8 helpers: lengths and positions shown to the user count characters (code points).
std::size_t CharCount(std::string_view utf8);
// Bytes below 0x80 at the start of a text: each one character, the same in UTF-8 and Windows-1252.
std::size_t AsciiPrefixLength(std::string_view text);
// Byte offset of the character with index `charIndex` (clamped to the end).
std::size_t ByteOffsetOfChar(std::string_view utf8, std::size_t charIndex);
// Characters [first, first + count) of a UTF-8 text.
std::string SubstrChars(std::string_view utf8, std::size_t first, std::size_t count = std::string_view::npos);

// What XmlEscape does beyond "&", "<", ">" and '"', for the one kind of document that needs it.
enum class XmlEscapeExtra {
  None,
  // "'" as "&#39;", for markup whose attributes may be in single quotes.
  Apostrophe,
  // The control characters XML 1.0 cannot hold (below U+0020 but tab, line feed and return) as the
  // spreadsheet package's "_x00HH_".
  ControlsAsHex,
};
// Text for XML character data or a double-quoted attribute value.
std::string XmlEscape(std::string_view text, XmlEscapeExtra extra = XmlEscapeExtra::None);

}  // namespace vlrs
