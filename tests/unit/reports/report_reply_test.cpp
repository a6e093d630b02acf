// Reading the gateway's delivery-report reply: markers, the no-data replies, status codes, records,
// fields and their escapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "reports/report_reply.h"

namespace vlrs {
namespace {

using Kind = ReportReply::Kind;
using Row = std::vector<std::string>;

// Passes raw reply texts to ReadReportReply and checks the kind, status text, headings and records
// it returns. One table covers how a reply is classified, a second how an accepted report is split
// and unescaped, and the single tests cover field and record limits. kRoom is the number of
// records the reader may keep, large enough here that only the tests passing their own limit reach
// it.
constexpr std::size_t kRoom = 1048575;
const std::string kEuro = "\xE2\x82\xAC";  // the byte 0x80 of the gateway's code page

// Records travel between the markers; a reply already marked stays as it is.
std::string Marked(const std::string& records) {
  // The search text leaves out the opening bracket and slash, so an opening or a closing marker
  // alone is enough to leave the reply untouched.
  if (records.find("VELORANTIS>") != std::string::npos) return records;
  return "<VELORANTIS>" + records + "</VELORANTIS>";
}

struct KindCase {
  const char* name;
  std::string reply;
  Kind kind;
  // Expected to be empty unless the kind is Status or Unmarked.
  std::string statusText;
};

class ReplyKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(ReplyKind, IsReadAs) {
  const ReportReply r = ReadReportReply(GetParam().reply, kRoom);
  EXPECT_EQ(r.kind, GetParam().kind);
  EXPECT_EQ(r.statusText, GetParam().statusText);
}

// Markers matter only once the known codes are ruled out: 003 is a status with or without them,
// but 001 is a one-heading report inside markers and Unmarked when bare.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyKind,
    ::testing::Values(
        KindCase{"Empty", "", Kind::NoResponse, ""}, KindCase{"OnlyBlanks", "   ", Kind::NoResponse, ""},
        KindCase{"Zero", "0", Kind::NoRecords, ""},
        KindCase{"ZeroBetweenMarkers", "<VELORANTIS>0</VELORANTIS>", Kind::NoRecords, ""},
        KindCase{"ZeroWithBlanksOutside", "  <VELORANTIS>0</VELORANTIS> ", Kind::NoRecords, ""},
        KindCase{"EmptyBetweenMarkers", "<VELORANTIS></VELORANTIS>", Kind::NoReport, ""},
        KindCase{"OnlyAClosingMarker", "</VELORANTIS>", Kind::NoReport, ""},
        // Blanks inside the markers are data: a sheet with a blank heading.
        KindCase{"BlankBetweenMarkers", "<VELORANTIS> </VELORANTIS>", Kind::Report, ""},
        KindCase{"InvalidUser", "002", Kind::Status, "Invalid User Name"},
        KindCase{"InvalidPassword", "003", Kind::Status, "Invalid Password"},
        KindCase{"InvalidParameters", "005", Kind::Status, "Invalid Parameters"},
        KindCase{"Blocked", "0110", Kind::Status, "Your account has been blocked"},
        KindCase{"GatewayError", "<ERROR>", Kind::Status, "Error occured while retrieving delivery report"},
        KindCase{"StatusInsideMarkers", "<VELORANTIS>003</VELORANTIS>", Kind::Status, "Invalid Password"},
        // Not one of this request's codes, and a code with a line break is no code.
        KindCase{"NoBalanceIsNoStatusHere", "<VELORANTIS>001</VELORANTIS>", Kind::Report, ""},
        KindCase{"CodeWithLineBreak", "<VELORANTIS>002\r\n</VELORANTIS>", Kind::Report, ""},
        KindCase{"Headings", "<VELORANTIS>Mobile-Status</VELORANTIS>", Kind::Report, ""},
        KindCase{"OnlyAClosingMarkerAfterRecords", "Mobile-Status</VELORANTIS>", Kind::Report, ""},
        // Records without the markers are no report: an error page is shown, never written.
        KindCase{"RecordsWithoutMarkers", "Mobile-Status", Kind::Unmarked,
                 "The gateway's reply is no delivery report:\n\nMobile-Status"},
        KindCase{"UnmarkedCodeOfAnotherRequest", "001", Kind::Unmarked,
                 "The gateway's reply is no delivery report:\n\n001"},
        KindCase{"AnErrorPage", "  <html><body>Server Error, try again - later</body></html>", Kind::Unmarked,
                 "The gateway's reply is no delivery report:\n\n<html><body>Server Error, try again - "
                 "later</body></html>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReportCase {
  const char* name;
  std::string reply;
  Row headings;
  // The heading row is not among these, so a reply with headings only has an empty list.
  std::vector<Row> records;
};

class ReportContent : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportContent, HoldsHeadingsAndRecords) {
  // Marked() lets most table rows leave out the markers; without them the reply would be read as
  // Unmarked and fail the check below.
  const ReportReply r = ReadReportReply(Marked(GetParam().reply), kRoom);
  ASSERT_EQ(r.kind, Kind::Report);
  EXPECT_EQ(r.report.headings, GetParam().headings);
  EXPECT_EQ(r.report.records, GetParam().records);
}

// A trailing separator counts: "H,a,,b," gives the four records a, empty, b and empty, and "-x-"
// gives three fields. In MarkersAnywhere the stray second marker is removed as well, leaving
// "H,v".
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportContent,
    ::testing::Values(
        ReportCase{"HeadingAndOneRecord",
                   "<VELORANTIS>Mobile-Status,9800000001-Delivered</VELORANTIS>",
                   {"Mobile", "Status"},
                   {{"9800000001", "Delivered"}}},
        ReportCase{"HeadingOnly", "<VELORANTIS>Mobile-Status</VELORANTIS>", {"Mobile", "Status"}, {}},
        ReportCase{"TildeInData", "H,a~b", {"H"}, {{"a-b"}}},
        ReportCase{"Code128InData", "H,x" + kEuro + "y", {"H"}, {{"x,y"}}},
        ReportCase{"Code1InData", "H,x\x01y", {"H"}, {{"x,y"}}},
        ReportCase{"CrLfInData", "H,one\r\ntwo", {"H"}, {{"one two"}}},
        ReportCase{"LoneLineBreaksStay", "H,a\nb\rc", {"H"}, {{"a\nb\rc"}}},
        ReportCase{"HeadingsAreNotUnescaped",
                   "a~b-x" + kEuro + "y-p\x01q-r\r\ns,1-2-3-4",
                   {"a~b", "x" + kEuro + "y", "p\x01q", "r\r\ns"},
                   {{"1", "2", "3", "4"}}},
        ReportCase{"EmptyRecordTakesItsRow", "H,a,,b,", {"H"}, {{"a"}, {""}, {"b"}, {""}}},
        ReportCase{"EmptyFieldsKeepTheirColumns", "A-B-C,-x-", {"A", "B", "C"}, {{"", "x", ""}}},
        ReportCase{"MarkersAnywhere", "<VELORANTIS>H<VELORANTIS>,v</VELORANTIS>", {"H"}, {{"v"}}},
        ReportCase{"ZeroAsData", "H,0", {"H"}, {{"0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFieldUnescape, ReplacesEveryEscapeInOnePass) {
  EXPECT_EQ(UnescapeReportField(""), "");
  // Two tildes give two hyphens, two euro signs and the byte 1 give three commas, and each CR LF
  // pair gives a single space.
  EXPECT_EQ(UnescapeReportField("~~" + kEuro + kEuro + "\x01\r\n\r\n"), "--,,,  ");
  // A character that only ends like the code-128 one stays.
  EXPECT_EQ(UnescapeReportField("\xC2\xA9 caf\xC3\xA9"), "\xC2\xA9 caf\xC3\xA9");
}

TEST(ReportRecords, ThirtyFieldsAreKeptWhole) {
  std::string heading, record;
  for (int i = 1; i <= 30; ++i) {
    heading += (i > 1 ? "-" : "") + std::string("H") + std::to_string(i);
    record += (i > 1 ? "-" : "") + std::string("v") + std::to_string(i);
  }
  const ReportReply r = ReadReportReply(Marked(heading + "," + record), kRoom);
  ASSERT_EQ(r.report.headings.size(), 30u);
  ASSERT_EQ(r.report.records.size(), 1u);
  EXPECT_EQ(r.report.records[0].size(), 30u);
  // Index 29 is the thirtieth field, so nothing was cut at the 26 single-letter columns.
  EXPECT_EQ(r.report.records[0][29], "v30");
}

TEST(ReportRecords, MoreFieldsThanColumnsIsAnErrorBeforeAnythingIsWritten) {
  // Hyphens separate fields, so 255 of them enclose 256 empty ones, the most a record may have.
  const std::string fields256(255, '-');  // 256 empty fields
  EXPECT_NO_THROW(ReadReportReply(Marked("H," + fields256), kRoom));
  try {
    // The hyphen after b makes 256 separators and so 257 fields. The record is named as number 2
    // because the heading is not counted: a is record 1.
    ReadReportReply(Marked("H,a,b-" + fields256), kRoom);
    FAIL() << "257 fields were accepted";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("Record 2"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("257"), std::string::npos) << e.description();
  }
  // The heading row is held to the same limit: x and 256 hyphens make 257 headings.
  EXPECT_THROW(ReadReportReply(Marked("x-" + fields256), kRoom), RuntimeError);
}

TEST(ReportRecords, RecordsBeyondTheSheetAreOnlyCounted) {
  // The second argument limits the records, not the rows: with 2, the heading and records 1 and 2
  // are kept, while 3 and 4 only raise recordsLeftOut.
  const ReportReply r = ReadReportReply(Marked("H,1,2,3,4"), 2);
  EXPECT_EQ(r.report.records, (std::vector<Row>{{"1"}, {"2"}}));
  EXPECT_EQ(r.report.recordsLeftOut, 2u);
  // Two records fill a limit of two exactly, so none is left out.
  EXPECT_EQ(ReadReportReply(Marked("H,1,2"), 2).report.recordsLeftOut, 0u);
  // An ignored record is not judged either.
  EXPECT_NO_THROW(ReadReportReply(Marked("H,1," + std::string(300, '-')), 1));
}

}  // namespace
}  // namespace vlrs
