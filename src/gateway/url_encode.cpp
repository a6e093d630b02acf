#include "gateway/url_encode.h"

#include "base/cp1252.h"
#include "base/utf8.h"

namespace vlrs {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsKeptAsIs(unsigned char b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void AppendUrlEncoded(std::string& out, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // Letters and digits, most of any request, go in as runs.
    std::size_t run = i;
    while (run < utf8.size() && IsKeptAsIs(static_cast<unsigned char>(utf8[run]))) ++run;
    out.append(utf8.data() + i, run - i);
    i = run;
    if (i == utf8.size()) break;
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      ++i;
    } else {
      // A character the code page cannot carry is sent as "?", as Utf8ToCp1252 gives it.
      const auto step = DecodeUtf8At(utf8, i);
      const int byte = step.valid ? Cp1252ByteOf(step.codePoint) : -1;
      b = static_cast<unsigned char>(byte < 0 ? '?' : byte);
      i += step.length;
    }
    if (IsKeptAsIs(b)) {
      out.push_back(static_cast<char>(b));
    } else if (b == ' ') {
      out.push_back('+');
    } else {
      // Below 16 the gateway expects "%0X"; that is the same two-digit form.
      out.push_back('%');
      out.push_back(kHexDigits[b >> 4]);
      out.push_back(kHexDigits[b & 0x0F]);
    }
  }
}

std::string UrlEncode(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 3);
  AppendUrlEncoded(out, utf8);
  return out;
}

std::string UrlDecode(std::string_view encoded) {
  std::string out;
  out.reserve(encoded.size());
  // Decoded a few kilobytes at a time into a buffer of its own: a bulk post's fields are tens of
  // megabytes, and a byte at a time into the string costs several times more.
  char piece[4096];
  std::size_t used = 0;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (used == sizeof piece) {
      out.append(piece, used);
      used = 0;
    }
    char c = encoded[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && encoded.size() - i >= 3) {
      const int hi = HexValue(encoded[i + 1]);
      const int lo = HexValue(encoded[i + 2]);
      if (hi >= 0 && lo >= 0) {
        c = static_cast<char>(hi * 16 + lo);
        i += 2;
      }
    }
    piece[used++] = c;
  }
  out.append(piece, used);
  return out;
}

}  // namespace vlrs
