/*
 * Covers both ends of a bulk SMS request: choosing the gateway page, building the form text, and
 * turning the reply into a message for the user. The count of numbers and the schedule decide the
 * page. BulkRequest then appends one field per call, and BulkAnswerText maps the short reply
 * codes.
 */
#include "submit/bulk_request.h"

#include <gtest/gtest.h>

#include <string>

#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "ports/random.h"

namespace vlrs {
namespace {

TEST(CountNumbers, CountsItemsBetweenCommas) {
  // Empty text holds no number, although counting commas and adding one would give 1.
  EXPECT_EQ(CountNumbers(""), 0u);
  EXPECT_EQ(CountNumbers("98765"), 1u);
  EXPECT_EQ(CountNumbers("1,2,3"), 3u);
  EXPECT_FALSE(IsLargeRequest(1001));
  EXPECT_TRUE(IsLargeRequest(1002));
}

struct PageCase {
  bool scheduled;
  std::size_t numbers;
  SmallSchedulePage small;
  std::string_view page;
};

// The small-page choice matters only for scheduled requests of up to 1001 numbers; from 1002 on,
// both choices lead to the same large page.
TEST(BulkSendPage, ByScheduleAndNumberCount) {
  const PageCase cases[] = {
      {false, 1, SmallSchedulePage::PerRecipientTimes, kPageSendBulk},
      {false, 1001, SmallSchedulePage::PerRecipientTimes, kPageSendBulk},
      {false, 1002, SmallSchedulePage::PerRecipientTimes, kPageSendBulkLarge},
      {true, 1001, SmallSchedulePage::PerRecipientTimes, kPageScheduleDynamic},
      {true, 1001, SmallSchedulePage::SingleTime, kPageSchedule},
      {true, 1002, SmallSchedulePage::PerRecipientTimes, kPageScheduleLarge},
      {true, 1002, SmallSchedulePage::SingleTime, kPageScheduleLarge},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BulkSendPage(c.scheduled, c.numbers, c.small), c.page) << c.scheduled << " " << c.numbers;
  }
  EXPECT_EQ(kPageSendBulkLarge.substr(0, 12), "SMS_Excel_1/");
  EXPECT_EQ(kPageScheduleLarge.substr(0, 12), "SMS_Excel_1/");
}

TEST(EscapeAngleBrackets, EscapesEveryBracket) {
  EXPECT_EQ(EscapeAngleBrackets("a<b>c<<"), "a|VLRS_LT|b|VLRS_GT|c|VLRS_LT||VLRS_LT|");
  EXPECT_EQ(EscapeAngleBrackets("plain"), "plain");
}

// Fields appear in call order, joined by an ampersand from the second one on. Empty cell data
// still sends its field, and the user name is trimmed. The scrambled password is not compared,
// just its place after the user.
TEST(BulkRequest, FieldsInTheOrderAdded) {
  ScriptedRandom random({0.0});
  BulkRequest r;
  r.mobileNumbers("1,2")
      .message("Hi")
      .cellData("")
      .user("  bob ")
      .scrambledPassword("pw", LocalDateTime{2026, 12, 18, 1, 5, 30}, random)
      .senderName("S%26N")
      .concatSms(true)
      .typeOfService(true)
      .deliveryReport(1)
      .priority(0)
      .resellerDomain("r.example")
      .schedulerName("T")
      .scheduledAfterMinutes("5,6")
      .notifyMe(1);
  const std::string& t = r.text();
  EXPECT_EQ(t.substr(0, 47), "mobilenumber=1,2&message=Hi&MMCellData=&user=bo");
  EXPECT_NE(t.find("&user=bob&passwd="), std::string::npos);
  // Encoding differs by field: the sender name goes in as given, so %26 isn't encoded twice, the
  // dot of the domain becomes %2E, and the commas between minutes stay.
  EXPECT_NE(
      t.find("&ver=1.0&SenderName=S%26N&IsConcatSMS=1&TOS=FLASH&isDR=1&priority=0&ResellerDomain=r%2Eexample"
             "&schedulerName=T&ScheduledAfterMinutes=5,6&NotifyMe=1"),
      std::string::npos);
  EXPECT_EQ(t.back(), '1');
}

// The password is trimmed first, then encoded, so its ampersand can't start a new field.
TEST(BulkRequest, PlainPasswordForLargeRequests) {
  BulkRequest r;
  r.user("bob").plainPassword(" p&w ");
  EXPECT_EQ(r.text(), "user=bob&passEncode=No&passwd=p%26w");
}

// Unchecked options are sent, not left out, and the type of service uses N where the others use 0.
TEST(BulkRequest, FlagsOfUncheckedBoxes) {
  BulkRequest r;
  r.concatSms(false).typeOfService(false).deliveryReport(0).priority(0).notifyMe(0);
  EXPECT_EQ(r.text(), "IsConcatSMS=0&TOS=N&isDR=0&priority=0&NotifyMe=0");
}

struct AnswerCase {
  std::string_view reply;
  bool scheduled;
  std::string expected;
};

// Codes are matched as whole strings: 000 followed by a line break is not success and is shown
// unchanged, like any unknown reply here. The count of 3 appears only in the success texts, and an
// empty reply gives the failure notice.
TEST(BulkAnswerText, MapsEveryAnswer) {
  const AnswerCase cases[] = {
      {"000", false, "3 SMS Messages Sent"},
      {"000", true, "3 SMS Messages Scheduled Successfully"},
      {"001", false, "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
      {"002", false, "Invalid User Name"},
      {"003", false, "Invalid Password"},
      {"0110", false, "Your account has been blocked"},
      {"<ERROR>", false, "Error occured while sending SMS messages"},
      {"", false, std::string(kSendFailureNotice)},
      {"", true, std::string(kSendFailureNotice)},
      {"005", false, "005"},
      {"000\r\n", false, "000\r\n"},
      {"Invalid SenderID!!!", false, "Invalid SenderID!!!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BulkAnswerText(HttpReply(std::string(c.reply)), 3, c.scheduled), c.expected) << c.reply;
}

TEST(BulkAnswerText, AnErrorPageInsteadOfAReplyAddsItsStatusToTheNotice) {
  EXPECT_EQ(
      BulkAnswerText(HttpReply::FailedStatus(500), 3, false),
      std::string(kSendFailureNotice) + "\n\nThe gateway answered with HTTP status 500 instead of a reply.");
}

// A default-constructed reply stands for no answer at all and gives the same notice as an empty
// one.
TEST(BulkAnswerText, FailureNoticeIsTheSendersNotice) {
  const std::string notice = BulkAnswerText(HttpReply(), 1, false);
  EXPECT_EQ(notice.substr(0, 29), "Request/Response Failure!!!\r\n");
  EXPECT_NE(notice.find("    So please check delivery reports before sending again."), std::string::npos);
}

}  // namespace
}  // namespace vlrs
