/*
 * Checks conversion between Windows-1252 bytes and UTF-8, and the search for the first character
 * the code page cannot hold. Every one of the 256 byte values must survive the trip to UTF-8 and
 * back. In the other direction the conversion is lossy: what does not fit becomes a question mark,
 * and FindFirstUnencodable reports where that first happens.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

// Builds the string with an explicit length of 1, so byte 0 gives a one-character string and not
// an empty one.
std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string utf8 = Cp1252ToUtf8(Byte(b));
    EXPECT_EQ(Utf8ToCp1252(utf8), Byte(b));
    EXPECT_FALSE(FindFirstUnencodable(utf8).has_value());
    all += Byte(b);
  }
  // Converting all bytes in one string also covers how neighbours affect each other, which the
  // single-byte loop cannot show.
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  EXPECT_FALSE(FindFirstUnencodable(utf8).has_value());
}

TEST(Cp1252, BytesMapToTheCodePageCharacters) {
  // From 0xA0 up the byte equals the code point; 0x80 to 0x9F mostly map elsewhere, such as 0x80
  // to U+20AC. The five unassigned bytes, such as 0x81, keep their own value.
  const std::vector<std::pair<int, char32_t>> cases = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A},
      {0x83, 0x0192}, {0x85, 0x2026}, {0x88, 0x02C6}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D},
      {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
      {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161},
      {0x9C, 0x0153}, {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
      {0xFF, 0x00FF},
  };
  for (const auto& [byte, cp] : cases) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(Cp1252ToUtf8(Byte(byte)), Utf8FromCodePoint(cp));
    EXPECT_EQ(Utf8ToCp1252(Utf8FromCodePoint(cp)), Byte(byte));
  }
}

TEST(Cp1252, AppendsBytesAsUtf8AfterWhatIsThere) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain ascii, longer than eight", "plain ascii, longer than eight"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80"
       "5",
       "\xE2\x82\xAC"
       "5"},
      {"abcdefgh\x93quoted\x94 \xFF", "abcdefgh\xE2\x80\x9Cquoted\xE2\x80\x9D \xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned: C1 controls
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [bytes, utf8] : cases) {
    SCOPED_TRACE(bytes);
    // The buffer starts with a two-byte character to show that appending leaves existing UTF-8
    // untouched and does not convert it again.
    std::string out = "x\xC3\xA9";
    AppendCp1252AsUtf8(out, bytes);
    EXPECT_EQ(out, "x\xC3\xA9" + utf8);
    EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
  }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\xF0\x9F\x98\x80"
       "b",
       "a?b"},                     // emoji
      {"\xD0\x9F\xD1\x80", "??"},  // Cyrillic
      {"\xC2\x80", "?"},           // U+0080: the byte 0x80 is the euro sign
      {"a\xFF"
       "b",
       "a?b"},             // stray byte
      {"\xE2\x82", "??"},  // cut sequence
      {"\xC0\xAF", "??"},  // overlong "/"
      {"Caf\xC3\xA9 \xE2\x82\xAC"
       "5",
       "Caf\xE9 \x80"
       "5"},
      {"", ""},
  };
  for (const auto& [utf8, bytes] : cases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(Utf8ToCp1252(utf8), bytes);
  }
}

TEST(Cp1252, FindsTheFirstUnencodableCharacterByCharacterIndex) {
  struct Case {
    std::string utf8;
    std::size_t index;
    char32_t codePoint;
  };
  // Malformed bytes are reported as U+FFFD, at the position of the first bad byte counted in
  // characters.
  const std::vector<Case> cases = {
      {"Hi \xF0\x9F\x98\x80!", 3, 0x1F600},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 2, 0x1F600},  // index counts characters, not bytes
      {"\xD0\x9F", 0, 0x041F},
      {"ok\xC2\x80", 2, 0x0080},
      {"a\xFF", 1, 0xFFFD},
      {"ab\xE2\x82", 2, 0xFFFD},
      {"\xED\xA0\x80", 0, 0xFFFD},       // encoded surrogate
      {"x\xF4\x90\x80\x80", 1, 0xFFFD},  // beyond U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto found = FindFirstUnencodable(c.utf8);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->charIndex, c.index);
    EXPECT_EQ(found->codePoint, c.codePoint);
  }
  EXPECT_FALSE(FindFirstUnencodable("").has_value());
  EXPECT_FALSE(FindFirstUnencodable("Price \xE2\x82\xAC"
                                    "5 \xE2\x80\x9Cquoted\xE2\x80\x9D")
                   .has_value());
}

TEST(Cp1252, EncodesCodePointsAsUtf8) {
  // The values sit at the edges of the UTF-8 lengths: U+07FF is the last two-byte character and
  // U+FFFF the last three-byte one. Surrogates and values past U+10FFFF become U+FFFD.
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {0x41, "A"},
      {0x00E9, "\xC3\xA9"},
      {0x07FF, "\xDF\xBF"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},    // surrogates are no characters
      {0x110000, "\xEF\xBF\xBD"},  // beyond Unicode
  };
  for (const auto& [cp, utf8] : cases) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_EQ(Utf8FromCodePoint(cp), utf8);
  }
  EXPECT_EQ(Utf8FromCodePoint(0), std::string(1, '\0'));
}

}  // namespace
}  // namespace vlrs
