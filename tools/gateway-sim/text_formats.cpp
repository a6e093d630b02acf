#include "text_formats.h"

#include "base/utf8.h"

namespace vlrs::sim {

namespace {

constexpr char kHex[] = "0123456789abcdef";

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

}  // namespace vlrs::sim
