#include "base/cp1252.h"

#include <array>

#include "base/text.h"
#include "base/utf8.h"

namespace vlrs {

namespace {

// Bytes 0x80..0x9F; the five bytes the code page leaves unassigned keep the C1 control of their value
// so that every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t ByteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
  return b;
}

// The byte of a code point, or nothing when the code page has none.
std::optional<unsigned char> CodePointToByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace

int Cp1252ByteOf(char32_t codePoint) {
  const auto byte = CodePointToByte(codePoint);
  return byte ? *byte : -1;
}

void AppendCp1252(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // Runs of ASCII, nearly all of a gateway request, are the same bytes in both.
    const std::size_t ascii = AsciiPrefixLength(utf8.substr(i));
    out.append(utf8.data() + i, ascii);
    i += ascii;
    if (i == utf8.size()) break;
    const auto step = DecodeUtf8At(utf8, i);
    const auto byte = step.valid ? CodePointToByte(step.codePoint) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : '?');
    i += step.length;
  }
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendCp1252(out, utf8);
  return out;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::size_t ascii = AsciiPrefixLength(bytes.substr(i));
    out.append(bytes.data() + i, ascii);
    i += ascii;
    if (i == bytes.size()) break;
    AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(bytes[i])));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp1252AsUtf8(out, bytes);
  return out;
}

std::optional<UnencodableChar> FindFirstUnencodable(std::string_view utf8) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < utf8.size(); ++index) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // every ASCII character is carried
      ++i;
      continue;
    }
    const auto step = DecodeUtf8At(utf8, i);
    if (!step.valid || !CodePointToByte(step.codePoint)) return UnencodableChar{index, step.codePoint};
    i += step.length;
  }
  return std::nullopt;
}

std::string Utf8FromCodePoint(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

}  // namespace vlrs
