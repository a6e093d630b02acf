#include "submit/remove_empty_field.h"

#include <algorithm>

#include "base/utf8.h"

namespace vlrs {

namespace {

// Bytes that are no valid UTF-8 travel as these code points, so they come back unchanged.
constexpr char32_t kRawByteBase = 0xDC00;

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = DecodeUtf8At(text, pos);
    out.push_back(step.valid ? step.codePoint : kRawByteBase + static_cast<unsigned char>(text[pos]));
    pos += step.length;
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    if (c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF) {
      out.push_back(static_cast<char>(c - kRawByteBase));
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::u32string RemoveAll(std::u32string_view text, std::u32string_view what) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(what, pos);
    if (hit == std::u32string_view::npos) break;
    out.append(text, pos, hit - pos);
    pos = hit + what.size();
  }
  out.append(text, pos);
  return out;
}

std::u32string Reversed(std::u32string_view text) {
  return std::u32string(text.rbegin(), text.rend());
}

}  // namespace

std::string RemoveEmptyField(std::string_view text, std::string_view placeholder) {
  const std::u32string p = Decode(placeholder);
  if (p.empty()) return std::string(text);

  // The text read backwards, with a space added at each end.
  std::u32string r;
  r.reserve(text.size() + 2);
  r.push_back(U' ');
  r.append(Decode(text));
  r.push_back(U' ');
  std::reverse(r.begin(), r.end());

  // The word before the last occurrence: after passing over the one character that stands just
  // before the placeholder, everything up to the next space.
  std::u32string word;
  const std::size_t at = r.find(Reversed(p));
  if (at != std::u32string::npos) {
    const std::size_t start = at + p.size() + 1;
    if (start < r.size()) {
      const std::size_t space = r.find(U' ', start);
      if (space != std::u32string::npos) word = r.substr(start, space - start);
    }
  }

  std::u32string pattern = p;
  pattern.push_back(U' ');
  pattern.append(word);
  r = RemoveAll(r, pattern);
  std::reverse(r.begin(), r.end());
  r = RemoveAll(r, p);

  const std::size_t first = r.find_first_not_of(U' ');
  if (first == std::u32string::npos) return {};
  const std::size_t last = r.find_last_not_of(U' ');
  return Encode(std::u32string_view(r).substr(first, last - first + 1));
}

}  // namespace vlrs
