/*
 * Text helpers that take views and return new strings or counts, so no result refers back to its
 * input and nothing is shared between calls. Trimming, replacing, splitting and escaping work on
 * bytes. RemoveChars, CharCount and the two functions that address text by character step through
 * UTF-8 with DecodeUtf8At instead, and they need it to advance by at least one byte each time.
 * AsciiPrefixLength lets RemoveChars and CharCount avoid decoding where plain ASCII makes it
 * needless.
 */
#include "base/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/utf8.h"

namespace vlrs {

std::string TrimLeft(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  return std::string(s.substr(0, last + 1));
}

// Strips spaces only; tabs and line breaks stay. A text of nothing but spaces gives an empty
// string.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
  // An empty search text would be found at every position without moving on, and the loop would
  // never end.
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = s.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(to);
    // The search goes on behind the match, so inserted text is not searched again and matches
    // don't overlap: "aaa" with "aa" replaced by "b" gives "ba".
    pos = hit + from.size();
  }
  out.append(s.substr(pos));
  return out;
}

// Gives at least one piece, even for an empty text. Separators side by side or at an end give
// empty pieces: "a,,b" makes "a", "" and "b".
std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> pieces;
  if (sep.empty()) {
    pieces.emplace_back(s);
    return pieces;
  }
  std::size_t pos = 0;
  while (true) {
    const auto hit = s.find(sep, pos);
    if (hit == std::string_view::npos) break;
    pieces.emplace_back(s.substr(pos, hit - pos));
    pos = hit + sep.size();
  }
  pieces.emplace_back(s.substr(pos));
  return pieces;
}

std::string RemoveChars(std::string_view s, std::string_view chars) {
  // An ASCII byte is always the character itself, also within invalid UTF-8, so ASCII characters
  // that the text does not hold leave it as it is without decoding it.
  if (AsciiPrefixLength(chars) == chars.size() && s.find_first_of(chars) == std::string_view::npos) {
    return std::string(s);
  }
  // Characters are compared as code points, so a multi-byte character in `chars` removes only itself.
  std::vector<char32_t> unwanted;
  for (std::size_t i = 0; i < chars.size();) {
    const auto step = DecodeUtf8At(chars, i);
    unwanted.push_back(step.codePoint);
    i += step.length;
  }
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto step = DecodeUtf8At(s, i);
    if (std::find(unwanted.begin(), unwanted.end(), step.codePoint) == unwanted.end()) {
      // The original bytes are copied, not encoded anew from the code point.
      out.append(s.substr(i, step.length));
    }
    i += step.length;
  }
  return out;
}

namespace {

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = UpperAscii(c);
  return out;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = LowerAscii(c);
  return out;
}

// Letters outside ASCII must match byte for byte, so "É" and "é" differ.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::size_t AsciiPrefixLength(std::string_view text) {
  // The high bit of each of the eight bytes. The mask reads the same in either byte order, so the
  // test doesn't depend on the machine.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = 0;
  // Eight bytes at a time while none has its high bit set.
  for (std::uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
    // memcpy because the text may start at any address, where reading through a 64-bit pointer
    // would be undefined.
    std::memcpy(&word, text.data() + i, sizeof word);
    // This only tells that one of the eight bytes isn't ASCII; the byte loop below finds which. It
    // also handles a tail shorter than eight bytes.
    if (word & kHighBits) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // Runs of ASCII, most texts, count a character a byte without decoding.
    const std::size_t ascii = AsciiPrefixLength(utf8.substr(i));
    count += ascii;
    i += ascii;
    // The ASCII run may have reached the end, where there is nothing left to decode.
    if (i == utf8.size()) break;
    i += DecodeUtf8At(utf8, i).length;
    ++count;
  }
  return count;
}

// Walks from the start, so the cost grows with the index. An index beyond the last character stops
// at the end of the text, which gives SubstrChars an empty result.
std::size_t ByteOffsetOfChar(std::string_view utf8, std::size_t charIndex) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < charIndex && i < utf8.size(); ++n) i += DecodeUtf8At(utf8, i).length;
  return i;
}

std::string SubstrChars(std::string_view utf8, std::size_t first, std::size_t count) {
  const auto begin = ByteOffsetOfChar(utf8, first);
  const auto rest = utf8.substr(begin);
  // npos means everything from first on and saves walking the rest. Otherwise the count is
  // measured within the rest: for "añb", first 1 and count 1, the two bytes of "ñ" are taken.
  const auto end = count == std::string_view::npos ? rest.size() : ByteOffsetOfChar(rest, count);
  return std::string(rest.substr(0, end));
}

// Going byte by byte is enough, since the bytes of a multi-byte UTF-8 character never equal an
// ASCII one. Text that is already escaped gets escaped again: "&lt;" becomes "&amp;lt;".
std::string XmlEscape(std::string_view text, XmlEscapeExtra extra) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // char may be signed; without this, bytes from 0x80 up could be negative and pass the test for
    // control characters below.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        if (extra == XmlEscapeExtra::Apostrophe) {
          out += "&#39;";
        } else {
          out += ch;
        }
        break;
      default:
        // Tab, line feed and carriage return are allowed in XML and stay as they are. Other
        // controls are written as four hex digits: 0x0B becomes "_x000B_".
        if (extra == XmlEscapeExtra::ControlsAsHex && c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
          out += "_x00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
          out += '_';
        } else {
          out += ch;
        }
    }
  }
  return out;
}

}  // namespace vlrs
