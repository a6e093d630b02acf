/*
 * Checks the conversion between column numbers and letters, and the cell addresses built on it.
 * Numbers and letters are tested in both directions, so the two conversions must stay exact
 * inverses. Lookups take a column limit: by default they stop at IV (256), and callers that pass
 * kMaxFileColumns reach XFD (16384).
 */
#include "base/column_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

TEST(ColumnLetters, NamesColumnsBothWays) {
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "A"},   {2, "B"},    {26, "Z"},   {27, "AA"},   {52, "AZ"},
      {53, "BA"}, {256, "IV"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
  };
  for (const auto& [column, letters] : cases) {
    SCOPED_TRACE(letters);
    EXPECT_EQ(ColumnLetters(column), letters);
    EXPECT_EQ(ColumnIndex(letters, kMaxFileColumns), column);
  }
  // Columns count from 1, so zero and negative numbers yield an empty string instead of a letter.
  EXPECT_EQ(ColumnLetters(0), "");
  EXPECT_EQ(ColumnLetters(-5), "");
}

TEST(ColumnLetters, TheAddInColumnsRunFromAToIVInWorksheetOrder) {
  std::string previous;
  for (int column = 1; column <= kColumnCount; ++column) {
    const std::string letters = ColumnLetters(column);
    SCOPED_TRACE(letters);
    EXPECT_EQ(ColumnIndex(letters), column);
    // Worksheet order: shorter names first, then alphabetical.
    EXPECT_TRUE(previous.size() < letters.size() ||
                (previous.size() == letters.size() && previous < letters));
    previous = letters;
  }
  // The loop's last name ties kColumnCount to IV, column 256; changing the constant fails here
  // even if the conversions still agree.
  EXPECT_EQ(previous, "IV");
}

TEST(ColumnLetters, LettersThatNameNoColumnGiveNothing) {
  struct Case {
    std::string letters;
    int maxColumn;
  };
  // The same letters can be valid or not depending on the limit: IW is column 257, one past the
  // default limit but well inside the file limit. The forty Z's would overflow an int if they were
  // summed up without an early stop.
  const std::vector<Case> cases = {
      {"IW", kColumnCount},
      {"ZZ", kColumnCount},
      {"XFE", kMaxFileColumns},
      {"AAAA", kMaxFileColumns},
      {"", kColumnCount},
      {"A1", kColumnCount},
      {" A", kColumnCount},
      {"A ", kColumnCount},
      {"#", kColumnCount},
      {"\xC3\x84", kColumnCount},
      {std::string(40, 'Z'), kMaxFileColumns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.letters + "]");
    EXPECT_FALSE(ColumnIndex(c.letters, c.maxColumn).has_value());
  }
  EXPECT_EQ(ColumnIndex("iv"), 256);
  EXPECT_EQ(ColumnIndex("Iv"), 256);
  EXPECT_EQ(ColumnIndex("IW", kMaxFileColumns), 257);
  EXPECT_EQ(ColumnIndex("xfd", kMaxFileColumns), 16384);
}

TEST(CellAddress, ParsesLettersThenRow) {
  struct Case {
    std::string text;
    int maxColumn;
    CellAddress expected;
  };
  // The expected address lists the row first, although the text puts the column first: "B5" is {5,
  // 2}. Leading zeros in the row are accepted, so "AA007" is row 7, column 27.
  const std::vector<Case> cases = {
      {"B5", kColumnCount, {5, 2}},
      {"b5", kColumnCount, {5, 2}},
      {"A1", kColumnCount, {1, 1}},
      {"IV65536", kColumnCount, {65536, 256}},
      {"XFD1048576", kMaxFileColumns, {1048576, 16384}},
      {"AA007", kColumnCount, {7, 27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseCellAddress(c.text, c.maxColumn);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.expected);
  }
}

TEST(CellAddress, RejectsTextsThatNameNoCell) {
  // Rows run from 1 to 1048576, so "B0" and "A1048577" both fail. IW1 fails only because the call
  // uses the default column limit.
  for (const std::string text : {"", "B", "5", "5B", "B5x", "B 5", " B5", "$B$5", "B-5", "B0", "A1048577",
                                 "IW1", "A99999999999999999999", "B5.0"}) {
    SCOPED_TRACE("[" + text + "]");
    EXPECT_FALSE(ParseCellAddress(text).has_value());
  }
  EXPECT_FALSE(ParseCellAddress("XFE1", kMaxFileColumns).has_value());
  EXPECT_TRUE(ParseCellAddress("IW1", kMaxFileColumns).has_value());
}

TEST(CellAddress, TextRoundTrips) {
  const std::vector<std::pair<CellAddress, std::string>> cases = {
      {{5, 2}, "B5"}, {{1, 1}, "A1"}, {{65536, 256}, "IV65536"}, {{1048576, 16384}, "XFD1048576"}};
  for (const auto& [address, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CellAddressText(address), text);
    EXPECT_EQ(ParseCellAddress(text, kMaxFileColumns), address);
  }
}

}  // namespace
}  // namespace vlrs
