/*
 * Limits and decodes cell text: stored bytes are capped as pieces are appended, while the exact
 * character limit is checked on text whose escapes are already undone.
 */
#include "platform/xlsx_text.h"

#include "base/utf8.h"

namespace vlrs {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code of an escape "_xHHHH_" starting at `pos`, or -1.
long EscapeAt(const std::string& s, std::size_t pos) {
  // The length test comes first so that s[pos + 6] is in range; "_x000D_" needs all seven
  // characters.
  if (pos + 7 > s.size() || s[pos] != '_' || s[pos + 1] != 'x' || s[pos + 6] != '_') return -1;
  long code = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    const int d = HexDigit(s[i]);
    if (d < 0) return -1;
    code = code * 16 + d;
  }
  return code;
}

}  // namespace

bool AppendCellText(std::string& to, std::string_view text) {
  if (to.size() + text.size() > kMaxStoredCellBytes) return false;
  to.append(text);
  return true;
}

bool IsTooLongForACell(std::string_view decoded) {
  if (decoded.size() <= kMaxCellChars) return false;  // a character is at least one byte
  std::size_t chars = 0;
  for (const char c : decoded) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so the two bytes of "é" make one
    // character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++chars > kMaxCellChars) return true;
  }
  return false;
}

std::string TooLongForACellReason() {
  return "holds more than 32,767 characters, the most a cell can hold";
}

void DecodeXmlCharEscapes(std::string& text) {
  std::size_t pos = text.find("_x");
  if (pos == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, pos);
  while (pos < text.size()) {
    const long code = EscapeAt(text, pos);
    if (code >= 0) {
      AppendUtf8(out, static_cast<char32_t>(code));
      // Skipping the whole escape keeps its result from being decoded again: "_x005F_x000D_"
      // becomes "_" followed by the literal "x000D_".
      pos += 7;
    } else {
      out.push_back(text[pos]);
      ++pos;
    }
  }
  text = std::move(out);
}

}  // namespace vlrs
