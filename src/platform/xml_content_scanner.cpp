#include "platform/xml_content_scanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/utf8.h"

namespace vlrs {

namespace {

// What a byte may be, one table lookup per byte.
enum ByteClass : std::uint8_t {
  kNameStart = 1,   // ASCII letters, '_' and ':' (names with other characters go to expat)
  kNameChar = 2,    // those, digits, '-' and '.'
  kPlainText = 4,   // text as it stands: printable ASCII but '<', '&' and ']', tab, line feed
  kPlainValue = 8,  // an attribute value's character as it stands: printable ASCII but '<' and '&'
  kValueRun = 16,   // such a character that is no quote either: it cannot end the value
};

constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0x20; c < 0x7F; ++c) {
    if (c != '<' && c != '&') table[c] |= kPlainValue;
    if (c != '<' && c != '&' && c != '"' && c != '\'') table[c] |= kValueRun;
    if (c != '<' && c != '&' && c != ']') table[c] |= kPlainText;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter || c == '_' || c == ':') table[c] |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') table[c] |= kNameChar;
  }
  table['\t'] |= kPlainText;
  table['\n'] |= kPlainText;
  return table;
}();

bool Is(char c, ByteClass what) {
  return (kByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

bool IsTagSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are short: comparing them here is cheaper than a call to memcmp.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The name starting at `i` (its first character checked already) ends at the returned position;
// `local` is where the part after its last ':' starts.
std::size_t NameEnd(std::string_view bytes, std::size_t i, std::size_t& local) {
  local = bytes[i] == ':' ? i + 1 : i;
  for (++i; i < bytes.size() && Is(bytes[i], kNameChar); ++i) {
    if (bytes[i] == ':') local = i + 1;
  }
  return i;
}

// The same on pointers, for the start tags.
const char* NameEndAt(const char* p, const char* end, const char*& local) {
  local = *p == ':' ? p + 1 : p;
  for (++p; p < end && Is(*p, kNameChar); ++p) {
    if (*p == ':') local = p + 1;
  }
  return p;
}

bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsTrail(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

enum class Sequence { Valid, Short, Invalid };

// A multi-byte UTF-8 sequence at `pos` that encodes an XML character; its length in `length`.
Sequence Utf8SequenceAt(std::string_view s, std::size_t pos, std::size_t& length) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
  const unsigned char lead = b(0);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Sequence::Invalid;
  }
  const std::size_t have = std::min(length, s.size() - pos);
  if (have > 1 && (b(1) < low || b(1) > high)) return Sequence::Invalid;
  for (std::size_t i = 2; i < have; ++i) {
    if (!IsTrail(b(i))) return Sequence::Invalid;
  }
  if (have < length) return Sequence::Short;
  if (lead == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) return Sequence::Invalid;  // U+FFFE, U+FFFF
  return Sequence::Valid;
}

enum class Ref { Char, NeedMore, Invalid };

// The reference at `pos` ('&'): one of the five predefined entities or a character reference. Sets
// `end` past its ';' and `code` to the character.
Ref ReferenceAt(std::string_view s, std::size_t pos, std::size_t& end, std::uint32_t& code) {
  std::size_t i = pos + 1;
  if (i >= s.size()) return Ref::NeedMore;
  if (s[i] == '#') {
    ++i;
    if (i >= s.size()) return Ref::NeedMore;
    const bool hex = s[i] == 'x';
    if (hex) ++i;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      int d = -1;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
        d = (c | 0x20) - 'a' + 10;
      }
      if (d < 0) break;
      if (++digits > 7) return Ref::Invalid;  // leading zeros and huge numbers: expat's to judge
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    if (i >= s.size()) return Ref::NeedMore;
    if (digits == 0 || s[i] != ';' || !IsXmlChar(value)) return Ref::Invalid;
    end = i + 1;
    code = value;
    return Ref::Char;
  }
  // Longer than "quot;" is no predefined entity: look no further.
  std::size_t semicolon = s.substr(i, 5).find(';');
  if (semicolon == std::string_view::npos) return s.size() - i < 5 ? Ref::NeedMore : Ref::Invalid;
  semicolon += i;
  const std::string_view name = s.substr(i, semicolon - i);
  if (name == "lt") {
    code = '<';
  } else if (name == "gt") {
    code = '>';
  } else if (name == "amp") {
    code = '&';
  } else if (name == "quot") {
    code = '"';
  } else if (name == "apos") {
    code = '\'';
  } else {
    return Ref::Invalid;
  }
  end = semicolon + 1;
  return Ref::Char;
}

// An attribute value as expat reports it: references replaced, each tab and line end a space. The
// value's characters were checked already; false for a reference expat must judge.
bool DecodeAttributeValue(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == '&') {
      std::size_t end = 0;
      std::uint32_t code = 0;
      if (ReferenceAt(raw, i, end, code) != Ref::Char) return false;
      AppendUtf8(out, static_cast<char32_t>(code));
      i = end;
    } else if (c == '\r') {
      out.push_back(' ');  // "\r\n" ends one line: one space
      i += i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
    } else {
      out.push_back(c == '\t' || c == '\n' ? ' ' : c);
      ++i;
    }
  }
  return true;
}

// The characters in `bytes` of well-formed UTF-8: the bytes less the continuation bytes (10xxxxxx),
// counted eight at a time.
std::uint64_t CharactersIn(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::uint64_t trail = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    if ((word & kHighBits) == 0) continue;  // ASCII
    // Bit 7 of a byte set and bit 6 clear (shifting moves each byte's bit 6 to its bit 7); the
    // multiplication adds the eight 0-or-1 bytes up in the top byte.
    const std::uint64_t marks = (word & ~(word << 1) & kHighBits) >> 7;
    trail += (marks * 0x0101010101010101ULL) >> 56;
  }
  for (; i < bytes.size(); ++i) trail += IsTrail(static_cast<unsigned char>(bytes[i])) ? 1 : 0;
  return bytes.size() - trail;
}

struct TextLeaf {
  std::string_view childLocalName;
  std::string_view text;
};

// What may follow the start tag of `parent` (at `p`): "<child>text</child></parent>", the child
// without attributes and the text plain ASCII, so there is nothing to decode or check further.
// Where it ends, or null for anything else, an end not in the bytes yet included; the tags are
// then read one by one.
const char* TextLeafAfter(const char* p, const char* end, std::string_view parent, TextLeaf& leaf) {
  if (end - p < 2 || p[0] != '<' || !Is(p[1], kNameStart)) return nullptr;
  const char* const childStart = p + 1;
  const char* childLocal = nullptr;
  p = NameEndAt(childStart, end, childLocal);
  if (p >= end || *p != '>') return nullptr;
  const std::string_view child(childStart, static_cast<std::size_t>(p - childStart));
  const char* const textStart = ++p;
  while (p < end && Is(*p, kPlainText)) ++p;
  const std::size_t closing = child.size() + parent.size() + 6;  // "</child></parent>"
  if (static_cast<std::size_t>(end - p) < closing || p[0] != '<' || p[1] != '/') return nullptr;
  const char* q = p + 2;
  if (!SameName(std::string_view(q, child.size()), child) || q[child.size()] != '>') return nullptr;
  q += child.size() + 1;
  if (q[0] != '<' || q[1] != '/' || !SameName(std::string_view(q + 2, parent.size()), parent) ||
      q[2 + parent.size()] != '>') {
    return nullptr;
  }
  leaf.childLocalName =
      std::string_view(childLocal, static_cast<std::size_t>(child.data() + child.size() - childLocal));
  leaf.text = std::string_view(textStart, static_cast<std::size_t>(p - textStart));
  return q + parent.size() + 3;
}

}  // namespace

void XmlTextPosition::advance(std::string_view bytes) {
  if (bytes.find('\r') == std::string_view::npos) {
    // What the scanner reads rarely has a line end.
    std::size_t lineStart = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
      ++line;
      column = 0;
      lineStart = at + 1;
    }
    column += CharactersIn(bytes.substr(lineStart));
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      ++line;
      column = 0;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (!IsTrail(static_cast<unsigned char>(c))) {
      ++column;
    }
  }
}

XmlContentScanner::XmlContentScanner(XmlContentHandler& handler, std::vector<std::string> open)
    : handler_(handler), stack_(std::move(open)), depth_(stack_.size()), baseDepth_(stack_.size()) {}

std::vector<std::string> XmlContentScanner::openElements() const {
  return std::vector<std::string>(stack_.begin(), stack_.begin() + static_cast<std::ptrdiff_t>(depth_));
}

XmlContentScanner::Result XmlContentScanner::scan(std::string_view bytes, bool last) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const Step step = bytes[pos] == '<' ? tag(bytes, pos) : text(bytes, pos);
    if (step == Step::HandOver) return {pos, Stop::HandOver};
    if (step == Step::NeedMore) return {pos, last ? Stop::HandOver : Stop::NeedMore};
  }
  return {pos, last ? Stop::HandOver : Stop::NeedMore};
}

XmlContentScanner::Step XmlContentScanner::text(std::string_view bytes, std::size_t& pos) {
  std::size_t start = pos;
  std::size_t i = pos;
  const auto flush = [&] {
    if (i > start) handler_.characters(bytes.substr(start, i - start));
    pos = i;
  };
  // Expat gets the text not yet handed on with what it must judge, so it reports the text before
  // a fault exactly when it would have. Nor is text that reaches the end of the bytes handed on
  // yet: expat holds such text back too, and its end may still turn it into a fault ("]]>").
  const auto handOver = [&] {
    pos = start;
    return Step::HandOver;
  };
  const auto needMore = [&] {
    pos = start;
    return Step::NeedMore;
  };
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (Is(static_cast<char>(c), kPlainText)) {
      ++i;
    } else if (c == '<') {
      break;
    } else if (c == '&') {
      std::size_t end = 0;
      std::uint32_t code = 0;
      const Ref ref = ReferenceAt(bytes, i, end, code);
      if (ref == Ref::Invalid) return handOver();
      if (ref == Ref::NeedMore) {
        flush();
        return Step::NeedMore;
      }
      flush();
      std::string decoded;
      AppendUtf8(decoded, static_cast<char32_t>(code));
      handler_.characters(decoded);
      i = end;
      start = i;
      pos = i;
    } else if (c == ']') {
      if (i + 2 >= bytes.size()) return needMore();
      if (bytes[i + 1] == ']' && bytes[i + 2] == '>') return handOver();
      ++i;
    } else if (c == '\r') {
      // A line ends: "\r\n" or "\r" alone, handed on as "\n".
      if (i + 1 >= bytes.size()) return needMore();
      flush();
      handler_.characters("\n");
      i += bytes[i + 1] == '\n' ? 2 : 1;
      start = i;
      pos = i;
    } else if (c >= 0x80) {
      std::size_t length = 0;
      const Sequence sequence = Utf8SequenceAt(bytes, i, length);
      if (sequence == Sequence::Invalid) return handOver();
      if (sequence == Sequence::Short) return needMore();
      i += length;
    } else {
      return handOver();  // control characters, DEL
    }
  }
  if (i == bytes.size()) return needMore();
  flush();
  return Step::Done;
}

XmlContentScanner::Step XmlContentScanner::tag(std::string_view bytes, std::size_t& pos) {
  if (pos + 1 >= bytes.size()) return Step::NeedMore;
  const char next = bytes[pos + 1];
  if (next == '/') return endTag(bytes, pos);
  if (next == '!' || next == '?') return Step::HandOver;
  return startTag(bytes, pos);
}

XmlContentScanner::Step XmlContentScanner::endTag(std::string_view bytes, std::size_t& pos) {
  std::size_t i = pos + 2;
  if (i >= bytes.size()) return Step::NeedMore;
  // Nearly always the open element's name straight followed by '>': what the long road below
  // would read too, as '>' ends any name.
  if (depth_ > baseDepth_) {
    const std::string& open = stack_[depth_ - 1];
    if (i + open.size() < bytes.size() && bytes[i + open.size()] == '>' &&
        SameName(bytes.substr(i, open.size()), open)) {
      --depth_;
      pos = i + open.size() + 1;
      std::size_t local = open.size();
      while (local > 0 && open[local - 1] != ':') --local;  // names are short: no call
      handler_.endElement(bytes.substr(i + local, open.size() - local));
      return Step::Done;
    }
  }
  if (!Is(bytes[i], kNameStart)) return Step::HandOver;
  const std::size_t nameStart = i;
  std::size_t localStart = 0;
  i = NameEnd(bytes, i, localStart);
  const std::string_view name = bytes.substr(nameStart, i - nameStart);
  while (i < bytes.size() && IsTagSpace(static_cast<unsigned char>(bytes[i]))) ++i;
  if (i >= bytes.size()) return Step::NeedMore;
  if (bytes[i] != '>') return Step::HandOver;
  // The scanned element's own end, or a mismatch: expat's to read or to refuse.
  if (depth_ <= baseDepth_ || !SameName(name, stack_[depth_ - 1])) return Step::HandOver;
  --depth_;
  pos = i + 1;
  handler_.endElement(bytes.substr(localStart, nameStart + name.size() - localStart));
  return Step::Done;
}

XmlContentScanner::Step XmlContentScanner::startTag(std::string_view bytes, std::size_t& pos) {
  // Pointers rather than indexes: this runs for every tag of a sheet.
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const auto skipSpace = [end](const char* p) {
    while (p < end && IsTagSpace(static_cast<unsigned char>(*p))) ++p;
    return p;
  };
  const char* p = begin + pos + 1;
  if (!Is(*p, kNameStart)) return Step::HandOver;
  const char* const nameStart = p;
  const char* localStart = nullptr;
  p = NameEndAt(p, end, localStart);
  const std::string_view name(nameStart, static_cast<std::size_t>(p - nameStart));
  const std::string_view localName(localStart, static_cast<std::size_t>(p - localStart));
  std::size_t count = 0;
  bool empty = false;
  for (;;) {
    const char* const spaceStart = p;
    p = skipSpace(p);
    if (p >= end) return Step::NeedMore;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p + 1 >= end) return Step::NeedMore;
      if (p[1] != '>') return Step::HandOver;
      p += 2;
      empty = true;
      break;
    }
    // An attribute, which must be set off from what comes before it by white space.
    if (p == spaceStart || !Is(*p, kNameStart) || count == kMaxAttributes) return Step::HandOver;
    const char* const attributeStart = p;
    const char* attributeLocal = nullptr;
    p = NameEndAt(p, end, attributeLocal);
    const std::string_view attribute(attributeStart, static_cast<std::size_t>(p - attributeStart));
    const std::string_view attributeLocalName(attributeLocal, static_cast<std::size_t>(p - attributeLocal));
    p = skipSpace(p);
    if (p >= end) return Step::NeedMore;
    if (*p != '=') return Step::HandOver;
    p = skipSpace(p + 1);
    if (p >= end) return Step::NeedMore;
    const char quote = *p;
    if (quote != '"' && quote != '\'') return Step::HandOver;
    const char* const valueStart = ++p;
    bool turned = false;  // has references, tabs or line ends
    for (;;) {
      while (p < end && Is(*p, kValueRun)) ++p;
      if (p >= end) return Step::NeedMore;
      const auto c = static_cast<unsigned char>(*p);
      if (c == static_cast<unsigned char>(quote)) break;
      if (Is(static_cast<char>(c), kPlainValue)) {
        ++p;  // the other quote
      } else if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
        turned = true;
        ++p;
      } else if (c >= 0x80) {
        std::size_t length = 0;
        const Sequence sequence = Utf8SequenceAt(bytes, static_cast<std::size_t>(p - begin), length);
        if (sequence == Sequence::Short) return Step::NeedMore;
        if (sequence == Sequence::Invalid) return Step::HandOver;
        p += length;
      } else {
        return Step::HandOver;  // '<', control characters, DEL
      }
    }
    std::string_view value(valueStart, static_cast<std::size_t>(p - valueStart));
    ++p;  // the closing quote
    for (std::size_t k = 0; k < count; ++k) {
      if (SameName(qualified_[k], attribute)) return Step::HandOver;  // expat names the duplicate
    }
    if (turned) {
      if (!DecodeAttributeValue(value, decoded_[count])) return Step::HandOver;
      value = decoded_[count];
    }
    qualified_[count] = attribute;
    attributes_[count++] = {attributeLocalName, value};
  }
  if (!empty) {
    TextLeaf leaf;
    if (const char* after = TextLeafAfter(p, end, name, leaf)) {
      pos = static_cast<std::size_t>(after - begin);
      handler_.textLeafElement(localName, XmlAttributes(attributes_.data(), count), leaf.childLocalName,
                               leaf.text);
      return Step::Done;
    }
    if (depth_ == stack_.size()) stack_.emplace_back();
    // The same elements open at the same depth row after row: most names are there already.
    if (!SameName(stack_[depth_], name)) stack_[depth_].assign(name);
    ++depth_;
  }
  pos = static_cast<std::size_t>(p - begin);
  handler_.startElement(localName, XmlAttributes(attributes_.data(), count));
  if (empty) handler_.endElement(localName);
  return Step::Done;
}

}  // namespace vlrs
