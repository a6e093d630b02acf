/*
 * Checks the byte-string helpers: trimming, replacing, XML escaping, splitting, removing
 * characters, ASCII case, and counting or cutting by UTF-8 character. Most tests run a table of
 * inputs and expected results under a scoped trace. Many rows pin down the edges: empty text, an
 * empty search string, invalid UTF-8 and positions past the end. The UTF-8 tests share one sample
 * string whose characters take one to four bytes.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

// One input with the result of each of the three trims, so a row also shows that the one-sided
// trims leave the other end alone.
struct TrimCase {
  std::string input;
  std::string both;
  std::string left;
  std::string right;
};

TEST(TextTrim, RemovesOnlySpacesAtTheEnds) {
  // Only the space character is trimmed, and a tab or line end stops it: " \n x \r\n " loses one
  // space at each end and keeps the line breaks and the spaces inside them.
  const std::vector<TrimCase> cases = {
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"abc", "abc", "abc", "abc"},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
      {" \n x \r\n ", "\n x \r\n", "\n x \r\n ", " \n x \r\n"},
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0",
       "\xC2\xA0x\xC2\xA0"},  // no-break space stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("input: [" + c.input + "]");
    EXPECT_EQ(Trim(c.input), c.both);
    EXPECT_EQ(TrimLeft(c.input), c.left);
    EXPECT_EQ(TrimRight(c.input), c.right);
  }
}

struct ReplaceCase {
  std::string s;
  std::string from;
  std::string to;
  std::string expected;
};

TEST(TextReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  // After a match the search goes on behind it, so matches never overlap: in "aaa" the pair at 0
  // becomes "b", and the single "a" left over stays, giving "ba".
  const std::vector<ReplaceCase> cases = {
      {"Dear #B#, pay #C#. Bye #B#", "#B#", "Ann", "Dear Ann, pay #C#. Bye Ann"},
      {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},
      {"abcabc", "bc", "", "aa"},
      {"abc", "x", "y", "abc"},
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},  // nothing to look for
      {"#A##A#", "#A#", "#A#x", "#A#x#A#x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " / " + c.from + " -> " + c.to);
    EXPECT_EQ(ReplaceAll(c.s, c.from, c.to), c.expected);
  }
}

TEST(TextXmlEscape, EscapesMarkupAndWhatEachDocumentAddsToIt) {
  struct Case {
    std::string text;
    XmlEscapeExtra extra;
    std::string expected;
  };
  // An ampersand is escaped even where it already starts an entity, so callers must pass raw text
  // and escape it once. ControlsAsHex writes \x01 as _x0001_ but leaves tab, line feed and
  // carriage return, which XML 1.0 allows. The literals are split after \x01 because a hex escape
  // would otherwise take the following "b" as another digit.
  const std::vector<Case> cases = {
      {"a & b < c > d \"e\" 'f'", XmlEscapeExtra::None, "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'"},
      {"'f'", XmlEscapeExtra::Apostrophe, "&#39;f&#39;"},
      {"&amp;", XmlEscapeExtra::None, "&amp;amp;"},  // an entity in the text is text
      {"a\x01"
       "b\x1F\tc\nd\re",
       XmlEscapeExtra::ControlsAsHex, "a_x0001_b_x001F_\tc\nd\re"},
      {"a\x01"
       "b",
       XmlEscapeExtra::None,
       "a\x01"
       "b"},
      {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", XmlEscapeExtra::ControlsAsHex, "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
      {"", XmlEscapeExtra::Apostrophe, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(XmlEscape(c.text, c.extra), c.expected);
  }
}

// Each "#B#," of 4 bytes grows to 8, so moving the rest of the text at every match would take
// quadratic time over 200,000 matches.
TEST(TextReplaceAll, HandlesManyOccurrencesInALongText) {
  std::string s;
  for (int i = 0; i < 200000; ++i) s += "#B#,";
  const std::string result = ReplaceAll(s, "#B#", "9912345");
  EXPECT_EQ(result.size(), 200000u * 8u);
  EXPECT_EQ(result.substr(0, 16), "9912345,9912345,");
  EXPECT_EQ(result.find('#'), std::string::npos);
}

struct SplitCase {
  std::string s;
  std::string sep;
  std::vector<std::string> expected;
};

TEST(TextSplit, SplitsAtEverySeparator) {
  // N separators give N+1 pieces, so empty text gives one empty piece and "," gives two. Pieces
  // are not trimmed: " 27-35" keeps its space. An empty separator leaves the text whole.
  const std::vector<SplitCase> cases = {
      {"", ",", {""}},
      {"abc", ",", {"abc"}},
      {"a,b,,c", ",", {"a", "b", "", "c"}},
      {",", ",", {"", ""}},
      {"2-19, 27-35", ",", {"2-19", " 27-35"}},
      {"a::b:c", "::", {"a", "b:c"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s + " at " + c.sep);
    EXPECT_EQ(Split(c.s, c.sep), c.expected);
  }
}

TEST(TextRemoveChars, RemovesEveryListedCharacter) {
  struct Case {
    std::string text;
    std::string chars;
    std::string kept;
  };
  // In "a\xC3." the lead byte has no continuation byte, so it counts as a character of its own and
  // matches the stray \xC3 in the list; in "a\xC3\xA9" the same byte belongs to a whole character
  // and stays.
  const std::vector<Case> cases = {
      {"+91-98765.432.10", ".-", "+919876543210"},
      {"abc", "", "abc"},
      {"", ".-", ""},
      {"+919876543210", ".-", "+919876543210"},  // nothing listed in it
      // Multi-byte characters are compared whole: removing "é" leaves "è", which shares its lead byte.
      {"\xC3\xA9x\xC3\xA8", "\xC3\xA9", "x\xC3\xA8"},
      {"\xC3\xA9-\xE2\x82\xAC.", ".-", "\xC3\xA9\xE2\x82\xAC"},
      {"\xC3\xA9\xE2\x82\xAC", ".-", "\xC3\xA9\xE2\x82\xAC"},
      // Invalid UTF-8 stays byte for byte; an ASCII byte after a cut sequence is still itself.
      {"\xFF\xC3.9\xE2\x82", ".-",
       "\xFF\xC3"
       "9\xE2\x82"},
      {"\xFF\xC3"
       "9\xE2\x82",
       ".-",
       "\xFF\xC3"
       "9\xE2\x82"},
      {"a\xC3\xA9", "\xC3", "a\xC3\xA9"},  // a stray lead byte in the list is no part of "é"
      {"a\xC3.", "\xC3", "a."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " without " + c.chars);
    EXPECT_EQ(RemoveChars(c.text, c.chars), c.kept);
  }
}

TEST(TextCase, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(ToUpperAscii("abc xyz 09 \xC3\xA9"), "ABC XYZ 09 \xC3\xA9");
  EXPECT_EQ(ToLowerAscii("ABC XYZ @[ \xC3\x89"), "abc xyz @[ \xC3\x89");
  EXPECT_TRUE(EqualsIgnoreCaseAscii("December", "DECEMBER"));
  EXPECT_TRUE(EqualsIgnoreCaseAscii("", ""));
  EXPECT_FALSE(EqualsIgnoreCaseAscii("Dec", "December"));
  // "@" (0x40) and "`" (0x60) differ by the same bit 0x20 as "A" and "a", so a comparison that
  // merely ignores that bit would call them equal.
  EXPECT_FALSE(EqualsIgnoreCaseAscii("@", "`"));  // neighbours of the letters are no letters
}

// "a" (1 byte), "é" (2), "€" (3), U+1F600 (4), "b" (1).
const std::string kMixed =
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";

TEST(TextUtf8, CountsCharactersNotBytes) {
  // A byte that is not part of a valid sequence counts as one character. In
  // "abcdefg\xC3\xA9hijklmnop" the two bytes of the é are bytes 7 and 8 and so straddle an
  // eight-byte step; in the next row the é opens the second step.
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"", 0},
      {"abc", 3},
      {kMixed, 5},
      {"\xFF", 1},          // a stray byte is one character
      {"a\xE2\x82", 3},     // a cut sequence: each byte counts
      {"\xC0\xAF", 2},      // overlong form is not one character
      {"\xED\xA0\x80", 3},  // encoded surrogate is not one character
      // Longer than one eight-byte step, with the non-ASCII character on either side of a step.
      {"abcdefghijklmnop", 16},
      {"abcdefg\xC3\xA9hijklmnop", 17},
      {"abcdefgh\xC3\xA9ijklmnop", 17},
      {"abcdefghijklmno\xFF", 16},
      {kMixed + "abcdefghij" + kMixed, 20},
  };
  for (const auto& [text, count] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CharCount(text), count);
  }
}

TEST(TextUtf8, AsciiPrefixEndsAtTheFirstHighByte) {
  // The length is in bytes. The row with the NUL passes its size of 4, because a string built from
  // the bare literal would end after "a".
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"", 0},
      {"abc", 3},
      {kMixed, 1},
      {"\xFF", 0},
      {"abcdefghijklmnopq", 17},
      {"abcdefg\x80", 7},
      {"abcdefgh\x80", 8},
      {"abcdefghijklmnop\xC3\xA9", 16},
      {std::string("a\0b\x7F", 4), 4},  // NUL and DEL are ASCII
  };
  for (const auto& [text, length] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(AsciiPrefixLength(text), length);
  }
}

TEST(TextUtf8, ByteOffsetOfCharIsClampedToTheEnd) {
  // The characters of the sample start at bytes 0, 1, 3, 6 and 10, and the text ends at 11, which
  // is the answer for every index from 5 up.
  const std::vector<std::pair<std::size_t, std::size_t>> cases = {{0, 0},  {1, 1},  {2, 3},  {3, 6},
                                                                  {4, 10}, {5, 11}, {6, 11}, {1000, 11}};
  for (const auto& [index, offset] : cases) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ByteOffsetOfChar(kMixed, index), offset);
  }
}

TEST(TextUtf8, SubstrCharsCutsAtCharacterBoundaries) {
  // Start and count are in characters: 1 and 2 select bytes 1 to 5. Without a count the rest is
  // taken, a count that is too large is cut short, and a start at or past the end gives empty
  // text, where std::string::substr would throw for a start past it.
  EXPECT_EQ(SubstrChars(kMixed, 1, 2), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(SubstrChars(kMixed, 3),
            "\xF0\x9F\x98\x80"
            "b");
  EXPECT_EQ(SubstrChars(kMixed, 0, 0), "");
  EXPECT_EQ(SubstrChars(kMixed, 4, 100), "b");
  EXPECT_EQ(SubstrChars(kMixed, 5), "");
  EXPECT_EQ(SubstrChars(kMixed, 99, 3), "");
  EXPECT_EQ(SubstrChars("", 0, 3), "");
}

}  // namespace
}  // namespace vlrs
