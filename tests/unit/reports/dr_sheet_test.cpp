// The report sheet: where it goes, its bold headings, data written as literal text, wide records and
// the rows a sheet has.
#include <string>

#include "base/column_letters.h"
#include "unit/reports/dr_fixture.h"

namespace vlrs::testing {
namespace {

// Feeds marked replies through the fixture's get() and reads the finished sheet back by cell
// address. The first comma-separated record becomes the bold heading row and each later one takes
// the next row, with hyphens parting the columns. report() finds the sheet under its usual name,
// and textAt() also exposes values that were not stored as text.
class DrSheet : public DrFixture {
 protected:
  MemorySheet& report() {
    MemorySheet* s = sheetNamed("Report");
    EXPECT_NE(s, nullptr);
    return *s;
  }
  // A value that is not text comes back in angle brackets, so a number shown as 5 reads "<5>" and
  // cannot pass for the text "5". The address must be valid, as the parsed result is dereferenced
  // unchecked.
  static std::string textAt(const MemorySheet& s, std::string_view address) {
    const CellValue v = s.value(*ParseCellAddress(address));
    return v.kind() == CellValue::Kind::Text ? v.text() : "<" + ValueToText(v) + ">";
  }
};

TEST_F(DrSheet, HeadingsInBoldAndOneDataRecord) {
  get("<VELORANTIS>Mobile-Status,9800000001-Delivered</VELORANTIS>");
  MemorySheet& s = report();
  EXPECT_EQ(textAt(s, "A1"), "Mobile");
  EXPECT_EQ(textAt(s, "B1"), "Status");
  EXPECT_TRUE(s.bold({1, 1}));
  EXPECT_TRUE(s.bold({1, 2}));
  EXPECT_EQ(textAt(s, "A2"), "9800000001");
  EXPECT_EQ(textAt(s, "B2"), "Delivered");
  EXPECT_FALSE(s.bold({2, 1}));
  EXPECT_EQ(s.usedRange(), (UsedRange{{1, 1}, {2, 2}}));
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_FALSE(ctx.isFormLoaded<frmDR>()) << "the form unloads once the report is written";
  EXPECT_FALSE(progressOpen());
}

TEST_F(DrSheet, GoesAfterTheLastSheetAndBecomesActive) {
  // With the first sheet active, a report placed after the active sheet would land second; the
  // test expects it fourth, after the last. The blanks around the name are trimmed.
  book->activate(book->sheet(1));
  get("<VELORANTIS>H,v</VELORANTIS>", "  Report  ");
  ASSERT_EQ(book->sheetCount(), 4);
  EXPECT_EQ(book->sheet(4).name(), "Report");
  EXPECT_EQ(book->activeSheet(), &book->sheet(4));
  EXPECT_TRUE(book->dirty());
}

TEST_F(DrSheet, AHeadingOnlyReplyGivesTheHeadingRow) {
  get("<VELORANTIS>Mobile-Status</VELORANTIS>");
  EXPECT_EQ(report().usedRange(), (UsedRange{{1, 1}, {1, 2}}));
}

TEST_F(DrSheet, EscapesAreUndoneInDataOnly) {
  const std::string euro = "\xE2\x82\xAC";
  get("<VELORANTIS>" + std::string("a~b-x" + euro + "y-p\x01q,a~b-x" + euro + "y-p\x01q-one\r\ntwo") +
      "</VELORANTIS>");
  MemorySheet& s = report();
  EXPECT_EQ(textAt(s, "A1"), "a~b");
  EXPECT_EQ(textAt(s, "B1"), "x" + euro + "y");
  EXPECT_EQ(textAt(s, "C1"), "p\x01q");
  // Data is split first and unescaped afterwards, so the tilde turns into a hyphen inside one
  // field instead of parting two. The euro sign and the byte 1 become commas, and a CR LF pair
  // becomes one space.
  EXPECT_EQ(textAt(s, "A2"), "a-b");
  EXPECT_EQ(textAt(s, "B2"), "x,y");
  EXPECT_EQ(textAt(s, "C2"), "p,q");
  EXPECT_EQ(textAt(s, "D2"), "one two");
}

TEST_F(DrSheet, GatewayTextsStayLiteralText) {
  get("<VELORANTIS>" +
      std::string("Mobile-Link-Sent-Flag,0091980000-=HYPERLINK(\"http://x\")-3/7/2010 10:00:00 AM-TRUE") +
      "</VELORANTIS>");
  MemorySheet& s = report();
  // Stored as a number, this would lose its leading zeros.
  EXPECT_EQ(textAt(s, "A2"), "0091980000");
  EXPECT_EQ(textAt(s, "B2"), "=HYPERLINK(\"http://x\")");
  EXPECT_EQ(s.formula({2, 2}), "");
  EXPECT_EQ(textAt(s, "C2"), "3/7/2010 10:00:00 AM");
  EXPECT_EQ(textAt(s, "D2"), "TRUE");
}

TEST_F(DrSheet, EmptyRecordsKeepTheirRowAndEmptyFieldsTheirColumn) {
  get("<VELORANTIS>" + std::string("A-B-C,1--3,,x") + "</VELORANTIS>");
  MemorySheet& s = report();
  EXPECT_EQ(textAt(s, "A2"), "1");
  // An empty field leaves no cell at all, not a cell with empty text.
  EXPECT_FALSE(s.cell({2, 2}).has_value());
  EXPECT_EQ(textAt(s, "C2"), "3");
  // The empty record between the two commas uses up row 3, which pushes x down to row 4.
  EXPECT_FALSE(s.cell({3, 1}).has_value());
  EXPECT_EQ(textAt(s, "A4"), "x");
}

TEST_F(DrSheet, ThirtyFieldsGoOnIntoAAandBeyond) {
  std::string heading, record;
  for (int i = 1; i <= 30; ++i) {
    heading += (i > 1 ? "-" : "") + std::string("H") + std::to_string(i);
    record += (i > 1 ? "-" : "") + std::string("v") + std::to_string(i);
  }
  get("<VELORANTIS>" + std::string(heading + "," + record) + "</VELORANTIS>");
  MemorySheet& s = report();
  // Z is column 26, so field 27 is the first with a two-letter address, and field 30 falls in AD.
  EXPECT_EQ(textAt(s, "Z1"), "H26");
  EXPECT_EQ(textAt(s, "AD1"), "H30");
  EXPECT_TRUE(s.bold(*ParseCellAddress("AD1")));
  EXPECT_EQ(textAt(s, "AA2"), "v27");
  EXPECT_EQ(textAt(s, "AD2"), "v30");
  EXPECT_FALSE(s.cell(*ParseCellAddress("AE2")).has_value());
}

TEST_F(DrSheet, AllTwoHundredFiftySixColumnsCanBeFilled) {
  std::string record;
  for (int i = 1; i <= 256; ++i) record += (i > 1 ? "-" : "") + std::to_string(i);
  get("<VELORANTIS>H," + record + "</VELORANTIS>");
  // IV is column 9 * 26 + 22 = 256.
  EXPECT_EQ(textAt(report(), "IV2"), "256");
}

TEST_F(DrSheet, AnOldFormatSheetTakesItsRowsLessOne) {
  // A workbook read from the old file format has 65,536 rows: the heading and 65,535 records.
  auto old = std::make_unique<MemoryWorkbook>("Old.xls", 1, true);
  book = &app->addWorkbook(std::move(old));
  std::string reply = "H";
  // A record adds at most six characters, a comma and five digits, so seven for each is enough to
  // avoid regrowth.
  reply.reserve(65537 * 7);
  // This makes two records more than the 65,535 that fit under the heading; the last row must hold
  // 65535, and the rest are dropped.
  for (int r = 1; r <= 65537; ++r) reply += "," + std::to_string(r);
  get("<VELORANTIS>" + reply + "</VELORANTIS>");
  MemorySheet& s = report();
  EXPECT_EQ(s.rowCount(), 65536);
  EXPECT_EQ(textAt(s, "A65536"), "65535");
  EXPECT_EQ(s.usedRange(), (UsedRange{{1, 1}, {65536, 1}}));
}

}  // namespace
}  // namespace vlrs::testing
