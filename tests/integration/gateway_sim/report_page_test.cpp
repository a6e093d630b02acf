// Delivery reports of what the gateway delivered.
#include <gtest/gtest.h>

#include <ctime>

#include "base/text.h"
#include "send_body.h"

namespace vlrs::sim::testing {
namespace {

constexpr std::string_view kReports = "SMS_Excel/Get_DR.asp";

LocalDateTime Today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, hence the two offsets. The time of day is left
  // out because DateText reads just the date.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Month first and without leading zeros, so the seventh of March 2010 becomes 3/7/2010.
std::string DateText(const LocalDateTime& d) {
  return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

class ReportPage : public SimSuite {
 protected:
  static Reply reports(const std::string& from, const std::string& to, std::string_view mode = "ALL",
                       std::string_view user = "alice", std::string_view password = "secret") {
    return page(kReports, "user=" + std::string(user) + "&passwd=" + ScrambledField(password) + "&FromDate=" +
                              from + "&ToDate=" + to + "&TOD=" + std::string(mode) + DomainField());
  }
  // Yesterday to tomorrow, so a run across midnight still finds today's messages.
  static Reply aroundToday(std::string_view mode = "ALL") {
    return reports(DateText(AddDays(Today(), -1)), DateText(AddDays(Today(), 1)), mode);
  }
  // Undoes the report's framing: strips the wrapper, then cuts records at commas and fields at
  // hyphens. This works only while the data itself holds neither separator, which
  // SeparatorsInsideDataAreEscaped checks.
  static std::vector<std::vector<std::string>> records(const std::string& reply) {
    std::string inner = ReplaceAll(ReplaceAll(reply, "<VELORANTIS>", ""), "</VELORANTIS>", "");
    std::vector<std::vector<std::string>> out;
    for (const auto& r : Split(inner, ",")) out.push_back(Split(r, "-"));
    return out;
  }
};

TEST_F(ReportPage, NothingDeliveredYetIsZero) {
  EXPECT_EQ(aroundToday().body, "0");
}

TEST_F(ReportPage, ReportsEveryDeliveredRecipientUnderTheHeadings) {
  SendBody send;
  send.message = "Dear #B#";
  send.cellData = CellDataPerEntry({{{"B", "north"}}, {{"B", "south"}}});
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", send.text()).body, "000");

  const std::string reply = aroundToday().body;
  ASSERT_EQ(reply.rfind("<VELORANTIS>", 0), 0u) << reply;
  // 13 is the length of the closing tag.
  ASSERT_EQ(reply.substr(reply.size() - 13), "</VELORANTIS>");
  const auto recs = records(reply);
  // The heading record plus one for each of the two default recipients, 111 and 222.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], (std::vector<std::string>{"Mobile Number", "Sender ID", "Message", "Status",
                                               "Submitted On", "Delivered On"}));
  ASSERT_EQ(recs[1].size(), 6u);
  EXPECT_EQ(recs[1][0], "111");
  EXPECT_EQ(recs[1][1], "ALPHA");
  EXPECT_EQ(recs[1][2], "Dear north");
  EXPECT_EQ(recs[1][3], "Delivered");
  EXPECT_NE(recs[1][4].find('/'), std::string::npos);
  EXPECT_EQ(recs[2][0], "222");
  EXPECT_EQ(recs[2][2], "Dear south");

  // Mode L finds the same records as ALL here, while mode C finds none in the test of other modes
  // below.
  EXPECT_EQ(records(aroundToday("L").body).size(), 3u);
}

TEST_F(ReportPage, SeparatorsInsideDataAreEscaped) {
  SendBody send;
  send.numbers = "111";
  // A bare LF and a CR LF are both sent, to show that the first gains a CR and the second is not
  // doubled. The euro sign is three bytes in UTF-8 and comes back as one.
  send.message = "a,b-c\nd\r\ne\xE2\x82\xAC";
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", send.text()).body, "000");
  const auto recs = records(aroundToday().body);
  ASSERT_EQ(recs.size(), 2u);
  ASSERT_EQ(recs[1].size(), 6u);
  // "," as byte 0x80, "-" as "~", every line break as CR LF; the text is Windows-1252.
  EXPECT_EQ(recs[1][2],
            "a\x80"
            "b~c\r\nd\r\ne\x80");
}

// Two kinds of nothing are told apart: an account with deliveries gets an empty wrapper when none
// match the request, while an account without deliveries gets a bare 0.
TEST_F(ReportPage, OtherDatesOrModesGiveAnEmptyReport) {
  SendBody send;
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", send.text()).body, "000");
  EXPECT_EQ(reports("1/1/2010", "12/31/2010").body, "<VELORANTIS></VELORANTIS>");
  EXPECT_EQ(aroundToday("C").body, "<VELORANTIS></VELORANTIS>");
  // Another account has delivered nothing.
  EXPECT_EQ(
      reports(DateText(AddDays(Today(), -1)), DateText(AddDays(Today(), 1)), "ALL", "dave", "davepw").body,
      "0");
}

TEST_F(ReportPage, InvalidParametersAre005) {
  const std::string today = DateText(Today());
  struct Case {
    const char* name;
    std::string from, to, mode;
  };
  // Each case spoils one parameter and keeps the others valid, so the 005 can be traced to it. In
  // 13/1/2010 the month comes first, and 13 is no month.
  const std::vector<Case> cases = {
      {"From after To", DateText(AddDays(Today(), 1)), today, "ALL"},
      {"not a date", "13/1/2010", today, "ALL"},
      {"day/month words", "March 7 2010", today, "ALL"},
      {"two-digit year", "3/7/10", today, "ALL"},
      {"unknown mode", today, today, "X"},
      {"lower-case all", today, today, "all"},
      {"empty mode", today, today, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(reports(c.from, c.to, c.mode).body, "005") << c.name;
  // From and To name the same day here, so a range of one day is accepted too.
  EXPECT_EQ(reports("03/07/2010", "3/7/2010").body, "0") << "leading zeros are fine";
}

TEST_F(ReportPage, ChecksTheAccountFirst) {
  const std::string today = DateText(Today());
  EXPECT_EQ(reports(today, today, "ALL", "alice", "bad").body, "003");
  EXPECT_EQ(reports(today, today, "ALL", "nobody", "x").body, "002");
  EXPECT_EQ(reports(today, today, "ALL", "carol", "carolpw").body, "0110");
  // Dates and password are both wrong. Getting 003 and not 005 shows that the account is checked
  // before the dates.
  EXPECT_EQ(reports("x", "y", "ALL", "alice", "bad").body, "003");
}

}  // namespace
}  // namespace vlrs::sim::testing
