/*
 * Reads JSON text into a tree of Json values and finds object members in it by key. Json::Parse()
 * runs a recursive-descent parser over the text: value() looks at the next character to pick the
 * kind and calls itself for nested values, while str() reads both strings and keys. All of them
 * move one shared position forward, which is also the position given in errors. Members are kept
 * in text order, and lookups return the first match.
 */
#include "mini_json.h"

#include <cstdlib>
#include <stdexcept>

#include "base/utf8.h"

namespace vlrs::sim::testing {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  Json document() {
    Json v = value();
    skipSpace();
    // Just white space may follow the value, so "1 2" fails and isn't read as 1.
    if (i_ != t_.size()) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("bad JSON at " + std::to_string(i_) + ": " + what);
  }
  void skipSpace() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
  }
  // Skips white space even when the character doesn't match, so a failed take() may still move the
  // position.
  bool take(char c) {
    skipSpace();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  // Moves on only after a full match. Near the end of the text substr() returns what is left,
  // which is too short to be equal.
  bool word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  Json value() {
    skipSpace();
    if (i_ >= t_.size()) fail("no value");
    Json v;
    const char c = t_[i_];
    if (c == '{') {
      ++i_;
      v.kind = Json::Kind::Object;
      // The empty object is handled first because the loop needs at least one member. For the same
      // reason a comma before the closing brace fails: str() then finds no quote.
      if (take('}')) return v;
      do {
        skipSpace();
        std::string key = str();
        expect(':');
        v.object.emplace_back(std::move(key), value());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      ++i_;
      v.kind = Json::Kind::Array;
      if (take(']')) return v;
      do v.array.push_back(value());
      while (take(','));
      expect(']');
    } else if (c == '"') {
      v.kind = Json::Kind::String;
      v.string = str();
    } else if (word("null")) {
      v.kind = Json::Kind::Null;
    } else if (word("true")) {
      v.kind = Json::Kind::Bool;
      v.boolean = true;
    } else if (word("false")) {
      v.kind = Json::Kind::Bool;
    } else {
      // strtod() needs a terminated string, which a string_view doesn't promise, so up to 40
      // characters are copied.
      const std::string rest(t_.substr(i_, 40));
      char* end = nullptr;
      v.number = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) fail("not a value");
      v.kind = Json::Kind::Number;
      i_ += static_cast<std::size_t>(end - rest.c_str());
    }
    return v;
  }

  unsigned hex4() {
    if (i_ + 4 > t_.size()) fail("short \\u escape");
    const std::string h(t_.substr(i_, 4));
    i_ += 4;
    char* end = nullptr;
    const unsigned long v = std::strtoul(h.c_str(), &end, 16);
    // strtoul() stops at the first character that isn't a hex digit: for "12G4" it ends after two,
    // and the escape is refused.
    if (end != h.c_str() + 4) fail("bad \\u escape");
    return static_cast<unsigned>(v);
  }

  std::string str() {
    if (i_ >= t_.size() || t_[i_] != '"') fail("expected a string");
    ++i_;
    std::string out;
    while (true) {
      if (i_ >= t_.size()) fail("unterminated string");
      const char c = t_[i_++];
      if (c == '"') return out;
      // Without the cast, UTF-8 bytes from 0x80 up could be negative and be taken for control
      // characters.
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= t_.size()) fail("unterminated escape");
      const char e = t_[i_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          char32_t cp = hex4();
          // Characters above U+FFFF come as two escapes. For D83D and DE00, 0x3D shifted by 10 is
          // 0xF400; with 0x10000 and 0x200 added this gives U+1F600.
          if (cp >= 0xD800 && cp < 0xDC00 && word("\\u"))
            cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
          AppendUtf8(out, cp);
          break;
        }
        default:
          fail("bad escape");
      }
    }
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

Json Json::Parse(std::string_view text) {
  return Parser(text).document();
}

bool Json::has(std::string_view key) const {
  for (const auto& [k, v] : object) {
    if (k == key) return true;
  }
  return false;
}

// The reference points into this tree, so it is valid only as long as the tree is.
const Json& Json::operator[](std::string_view key) const {
  for (const auto& [k, v] : object) {
    if (k == key) return v;
  }
  throw std::runtime_error("no key " + std::string(key));
}

}  // namespace vlrs::sim::testing
