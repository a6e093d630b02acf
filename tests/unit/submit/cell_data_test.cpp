/*
 * Checks the text CellDataBuilder makes from addEntry() and endRecord() calls, read once through
 * finish(). Byte 01 parts name from value, 02 parts entries and 7F parts records; EntryByEntry
 * percent-encodes the first two and leaves 7F raw.
 */
#include "submit/cell_data.h"

#include <gtest/gtest.h>

#include <string>

#include "gateway/url_encode.h"

namespace vlrs {
namespace {

// The second endRecord() leaves no 7F behind: a record end shows up just between two records.
TEST(CellDataBuilder, EntryByEntryEncodesEntriesAndKeepsLiteralRecordEnds) {
  CellDataBuilder b(CellDataBuilder::Encoding::EntryByEntry);
  b.addEntry("B", "north");
  b.addEntry("C", "500");
  b.endRecord();
  b.addEntry("B", "south");
  b.addEntry("C", "75");
  b.endRecord();
  EXPECT_EQ(b.finish(),
            "B%01north%02C%01500\x7F"
            "B%01south%02C%0175");
}

TEST(CellDataBuilder, PlainKeepsTheBytes) {
  CellDataBuilder b(CellDataBuilder::Encoding::Plain);
  b.addEntry("B", "north");
  b.addEntry("C", "500");
  b.endRecord();
  b.addEntry("B", "south");
  b.endRecord();
  // The literals are split because a hex escape swallows following hex digits: "\x01500" would be
  // read as one escape.
  EXPECT_EQ(b.finish(),
            "B\x01north\x02"
            "C\x01"
            "500\x7F"
            "B\x01south");
}

TEST(CellDataBuilder, SeparatorBytesInValuesAreDropped) {
  CellDataBuilder b(CellDataBuilder::Encoding::Plain);
  b.addEntry("B",
             "a\x01"
             "b\x02"
             "c\x7F"
             "d");
  EXPECT_EQ(b.finish(),
            "B\x01"
            "abcd");
  EXPECT_EQ(CellDataValue("x\x7Fy"), "xy");
}

// endRecord() with no entry before it must not count as content.
TEST(CellDataBuilder, NothingAddedGivesAnEmptyField) {
  CellDataBuilder b(CellDataBuilder::Encoding::EntryByEntry);
  b.endRecord();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.finish(), "");
}

TEST(CellDataBuilder, EmptyValuesStillMakeEntries) {
  CellDataBuilder b(CellDataBuilder::Encoding::EntryByEntry);
  b.addEntry("B", "");
  b.endRecord();
  b.addEntry("B", "x");
  EXPECT_EQ(b.finish(),
            "B%01\x7F"
            "B%01x");
}

// The two UTF-8 bytes C3 A9 become the single byte E9.
TEST(CellDataBuilder, ValuesAreEncodedAsTheGatewayCodePage) {
  CellDataBuilder b(CellDataBuilder::Encoding::EntryByEntry);
  b.addEntry("B", "caf\xC3\xA9 & co");
  EXPECT_EQ(b.finish(), "B%01caf%E9+%26+co");
}

}  // namespace
}  // namespace vlrs
