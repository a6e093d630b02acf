/*
 * Writes strings, optional numbers, raw bytes and local moments in plain text forms, and reads a
 * moment back. JsonString works by code point and replaces invalid UTF-8, while LineValue and
 * HexBytes go byte by byte, so the input can be recovered from their output.
 */
#include "text_formats.h"

#include <cstdio>

#include "base/utf8.h"

namespace vlrs::sim {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The parameter is unsigned because a negative char would index outside kHex. 0xC3 gives "c3".
void AppendHexByte(std::string& out, unsigned char b) {
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto step = DecodeUtf8At(utf8, i);
    const char32_t cp = step.valid ? step.codePoint : kReplacementChar;
    // Advancing here, before the switch, lets each continue below go straight to the next code
    // point. An invalid sequence must also have a length above 0, or the loop would not end.
    i += step.length;
    switch (cp) {
      case U'"':
        out += "\\\"";
        continue;
      case U'\\':
        out += "\\\\";
        continue;
      case U'\n':
        out += "\\n";
        continue;
      case U'\r':
        out += "\\r";
        continue;
      case U'\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (cp < 0x20 || cp == 0x7F) {
      out += "\\u00";
      AppendHexByte(out, static_cast<unsigned char>(cp));
    } else {
      AppendUtf8(out, cp);
    }
  }
  out += '"';
  return out;
}

std::string JsonNumberOrNull(const std::optional<long long>& v) {
  return v ? std::to_string(*v) : "null";
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) AppendHexByte(out, static_cast<unsigned char>(c));
  return out;
}

std::string LineValue(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    // Compared as a signed char, UTF-8 bytes from 0x80 up would be negative and fall under the
    // "\x" escape.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      AppendHexByte(out, b);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<LocalDateTime> ParseIsoMoment(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, digits exactly where the pattern has them.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  // The equal length keeps each index below within the text, including the fixed offsets passed to
  // number.
  if (text.size() != kPattern.size()) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t length) {
    int v = 0;
    for (std::size_t i = at; i < at + length; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const LocalDateTime t{number(0, 4),  number(5, 2),  number(8, 2),
                        number(11, 2), number(14, 2), number(17, 2)};
  // The pattern checks digits alone, so month 13 gets this far.
  if (!IsValidDateTime(t)) return std::nullopt;
  return t;
}

// The widths are minimums: a year above 9999 takes five digits, which ParseIsoMoment refuses for
// length.
std::string IsoMoment(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

}  // namespace vlrs::sim
