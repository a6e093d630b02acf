/*
 * Lowers letter case in one pass over UTF-8 text, copying ASCII bytes directly and decoding the
 * rest.
 */
#include "submit/case_fold.h"

#include "base/utf8.h"

namespace vlrs {

namespace {

char32_t FoldChar(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // U+00D7, the multiplication sign, sits among the capitals and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  switch (c) {
    case 0x152:  // Œ
    case 0x160:  // Š
    case 0x17D:  // Ž
      // Here the small form is the next code point, as U+0160 to U+0161.
      return c + 1;
    case 0x178:  // Ÿ
      return 0xFF;
    default:
      return c;
  }
}

}  // namespace

std::string FoldCase(std::string_view utf8) {
  std::string out;
  // The folded non-ASCII letters take two bytes before and after, so valid text keeps its length.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      out.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 0x20) : static_cast<char>(b));
      ++pos;
      continue;
    }
    const Utf8Step step = DecodeUtf8At(utf8, pos);
    if (!step.valid) {
      out.push_back(utf8[pos]);
    } else {
      AppendUtf8(out, FoldChar(step.codePoint));
    }
    pos += step.length;
  }
  return out;
}

}  // namespace vlrs
