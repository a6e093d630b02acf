// Scheduled sends, the job list, rescheduling and deleting.
#include <gtest/gtest.h>

#include "gateway/url_encode.h"
#include "send_body.h"
#include "text_formats.h"

namespace vlrs::sim::testing {
namespace {

constexpr std::string_view kScheduled = "SMS_Excel/SaveSchedulerData_Excel.asp";
constexpr std::string_view kDynamic = "SMS_Excel/SaveSchedulerData_Excel_Dynamic.asp";
constexpr std::string_view kScheduledLarge = "SMS_Excel_1/SaveSchedulerData_Excel.aspx";
constexpr std::string_view kJobs = "SMS_Excel/getScheduledData_Excel.asp";
constexpr std::string_view kEdit = "SMS_Excel/EditDeleteScheduler.asp";

class SchedulerPages : public SimSuite {
 protected:
  // The reply is a single string of id-title-number-minutes entries, each closed by a comma, or 0
  // when nothing is pending. The tests compare it whole, so order and the final comma count.
  static std::string jobs(std::string_view user = "alice", std::string_view password = "secret") {
    return page(kJobs, "getScheduledSMS=Y" + Credentials(user, password) + "&ver=1.0").body;
  }
  static std::string reschedule(std::string_view ids, std::string_view minutes,
                                std::string_view user = "alice", std::string_view password = "secret") {
    return page(kEdit, "schIDs=" + std::string(ids) + "&newDateTimeMin=" + std::string(minutes) +
                           Credentials(user, password) + "&ver=1.0")
        .body;
  }
  // Goes to the same page as reschedule. Leaving out newDateTimeMin is what turns the request into
  // a deletion.
  static std::string remove(std::string_view ids, std::string_view user = "alice",
                            std::string_view password = "secret") {
    return page(kEdit, "schIDs=" + std::string(ids) + Credentials(user, password) + "&ver=1.0").body;
  }
  // Keeps the two default recipients, so one accepted send makes two messages with consecutive
  // ids. The title is encoded, but minutes goes in as given, so a list such as 10,-5 keeps its
  // comma.
  static SendBody scheduled(std::string_view title, std::string_view minutes) {
    SendBody send;
    send.flags = "&IsConcatSMS=0&TOS=N&isDR=0&priority=0";
    send.schedule = "&schedulerName=" + UrlEncode(title) + "&ScheduledAfterMinutes=" + std::string(minutes) +
                    "&NotifyMe=1";
    return send;
  }
};

TEST_F(SchedulerPages, NoJobsIsZero) {
  EXPECT_EQ(jobs(), "0");
}

TEST_F(SchedulerPages, AScheduledSendCreatesAJobThatTheListShows) {
  ASSERT_EQ(page(kScheduled, scheduled("Weekly run", "30").text()).body, "000");
  EXPECT_EQ(jobs(), "1-Weekly run-111-30,2-Weekly run-222-30,");
  // The outbox holds messages that are still waiting as well as delivered ones; the status tells
  // them apart.
  const Json out = outbox();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]["status"].string, "scheduled");
  EXPECT_EQ(out[0]["scheduled_after_minutes"].integer(), 30);
  EXPECT_EQ(out[0]["due_in_minutes"].integer(), 30);
  EXPECT_EQ(out[0]["scheduler_name"].string, "Weekly run");
  EXPECT_EQ(out[0]["notify_me"].string, "1");
  EXPECT_EQ(balance("alice"), 998) << "credits are taken when the job is accepted";
  EXPECT_EQ(jobs("dave", "davepw"), "0") << "jobs belong to their account";
}

TEST_F(SchedulerPages, PerRecipientTimesAndTitles) {
  // The column schedule: one title per number after a leading DEL, one count per number.
  SendBody send = scheduled("\x7FT1\x7FT2", "10,-5");
  ASSERT_EQ(page(kDynamic, send.text()).body, "000");
  const Json out = outbox();
  EXPECT_EQ(out[0]["status"].string, "scheduled");
  EXPECT_EQ(out[0]["scheduler_name"].string, "T1");
  EXPECT_EQ(out[1]["status"].string, "delivered") << "a passed moment is sent at once";
  EXPECT_EQ(out[1]["scheduled_after_minutes"].integer(), -5);
  EXPECT_EQ(out[1]["scheduler_name"].string, "T2");
  // The second message was delivered at once, so the list shows just id 1.
  EXPECT_EQ(jobs(), "1-T1-111-10,");
}

TEST_F(SchedulerPages, LargeListSchedulePageTakesThePlainPassword) {
  SendBody send = scheduled("Big", "60");
  send.plainPassword = true;
  // The escape words come back as < and >, as on the large-list page for immediate sends.
  send.message = "|VLRS_LT|b|VLRS_GT|";
  ASSERT_EQ(page(kScheduledLarge, send.text()).body, "000");
  EXPECT_EQ(outbox()[0]["text"].string, "<b>");
  EXPECT_EQ(jobs(), "1-Big-111-60,2-Big-222-60,");
}

// Hyphens and commas frame the job list, so a title that kept them would break its entry into too
// many fields.
TEST_F(SchedulerPages, SeparatorsInTitlesBecomeSpaces) {
  ASSERT_EQ(page(kScheduled, scheduled("a-b,c", "5").text()).body, "000");
  EXPECT_EQ(jobs(), "1-a b c-111-5,2-a b c-222-5,");
}

TEST_F(SchedulerPages, RescheduleMovesTheJob) {
  ASSERT_EQ(page(kScheduled, scheduled("Run", "30").text()).body, "000");
  EXPECT_NE(reschedule("1,2", "90").find("Success"), std::string::npos);
  // The new count replaces the old one and is not added to it: 90, not 30 + 90 = 120.
  EXPECT_EQ(jobs(), "1-Run-111-90,2-Run-222-90,");
  EXPECT_EQ(outbox()[0]["due_in_minutes"].integer(), 90);
}

TEST_F(SchedulerPages, DeleteRemovesTheJobAndGivesTheCreditsBack) {
  ASSERT_EQ(page(kScheduled, scheduled("Run", "30").text()).body, "000");
  ASSERT_EQ(balance("alice"), 998);
  EXPECT_NE(remove("1,2").find("Success"), std::string::npos);
  EXPECT_EQ(jobs(), "0");
  EXPECT_EQ(balance("alice"), 1000);
  // A deleted job leaves the list but stays in the outbox under its new status.
  EXPECT_EQ(outbox()[0]["status"].string, "deleted");
}

TEST_F(SchedulerPages, RefusedChangesChangeNothing) {
  ASSERT_EQ(page(kScheduled, scheduled("Run", "30").text()).body, "000");
  ASSERT_EQ(page("SMS_Excel/SaveExcelData_V2.asp", SendBody{}.text()).body, "000");  // ids 3, 4: delivered
  const std::string before = jobs();
  struct Case {
    const char* name;
    std::string reply;
  };
  // The requests run in order while this list is being built, so each change has been tried before
  // the first check. In "1,99" the id 1 is a real job, and the unchanged list afterwards shows
  // that one bad id stops the change for the good one too.
  const std::vector<Case> cases = {
      {"unknown id", remove("1,99")},
      {"delivered message", remove("3")},
      {"no ids", remove("")},
      {"another account's job", remove("1", "dave", "davepw")},
      {"minutes not above zero", reschedule("1,2", "0")},
      {"minutes not a number", reschedule("1,2", "soon")},
      {"reschedule unknown id", reschedule("7", "10")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.reply.find("Success"), std::string::npos) << c.name << ": " << c.reply;
  EXPECT_EQ(jobs(), before);
  // Two scheduled and two immediate messages cost one credit each: 1000 - 4 = 996. A refused
  // deletion gives nothing back.
  EXPECT_EQ(balance("alice"), 996);
}

TEST_F(SchedulerPages, AJobIsDeliveredWhenItsTimeComes) {
  ASSERT_EQ(page(kScheduled, scheduled("Run", "30").text()).body, "000");
  ASSERT_EQ(control("/_sim/clock/advance", {{"minutes", "29"}}).status, 200);
  // The list shows the minutes left, not those first asked for: 30 - 29 = 1. One more minute makes
  // the job due, and it leaves the list.
  EXPECT_EQ(jobs(), "1-Run-111-1,2-Run-222-1,");
  ASSERT_EQ(control("/_sim/clock/advance", {{"minutes", "1"}}).status, 200);
  EXPECT_EQ(jobs(), "0");
  EXPECT_EQ(outbox()[1]["status"].string, "delivered");
}

// Uses fixed moments on the simulated clock, because the results depend on the second within the
// minute. The first part covers a new job, the second a rescheduled one.
TEST_F(SchedulerPages, JobsAreDueAtTheStartOfAMinuteAndCountMinuteBoundaries) {
  const auto at = [](int hour, int minute, int second) {
    return IsoMoment(LocalDateTime{2027, 3, 9, hour, minute, second});
  };
  // Scheduled at 09:00:40 for 60 minutes: due at 10:00:00, not 10:00:40.
  ASSERT_EQ(control("/_sim/clock", {{"at", at(9, 0, 40)}}).status, 200);
  ASSERT_EQ(page(kScheduled, scheduled("Ten", "60").text()).body, "000");
  struct Case {
    std::string moment;
    const char* jobs;
  };
  // The count is the number of minute boundaries still to cross, so seconds make no difference:
  // 09:00:00 and 09:00:59 both give 60, and 09:59:59 still gives 1. The first moment lies before
  // the scheduling at 09:00:40, so the clock is also turned back with the job pending.
  const std::vector<Case> cases = {
      {at(9, 0, 0), "1-Ten-111-60,2-Ten-222-60,"},
      {at(9, 0, 59), "1-Ten-111-60,2-Ten-222-60,"},
      {at(9, 59, 0), "1-Ten-111-1,2-Ten-222-1,"},
      {at(9, 59, 59), "1-Ten-111-1,2-Ten-222-1,"},
      {at(10, 0, 0), "0"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(control("/_sim/clock", {{"at", c.moment}}).status, 200);
    EXPECT_EQ(jobs(), c.jobs) << c.moment;
  }
  EXPECT_EQ(outbox()[0]["status"].string, "delivered");

  // A reschedule counts from the start of its own minute as well.
  ASSERT_EQ(control("/_sim/clock", {{"at", at(10, 0, 0)}}).status, 200);
  ASSERT_EQ(page(kScheduled, scheduled("Later", "5").text()).body, "000");
  ASSERT_EQ(control("/_sim/clock", {{"at", at(10, 1, 50)}}).status, 200);
  // The earlier jobs took ids 1 and 2, so these are 3 and 4. Their first due time was 10:05; 30
  // minutes from the start of 10:01 moves it to 10:31:00, where counting from 10:01:50 would give
  // 10:31:50.
  ASSERT_NE(reschedule("3,4", "30").find("Success"), std::string::npos);
  ASSERT_EQ(control("/_sim/clock", {{"at", at(10, 30, 59)}}).status, 200);
  EXPECT_EQ(jobs(), "3-Later-111-1,4-Later-222-1,") << "due at 10:31:00";
  ASSERT_EQ(control("/_sim/clock", {{"at", at(10, 31, 0)}}).status, 200);
  EXPECT_EQ(jobs(), "0");
}

TEST_F(SchedulerPages, TheClockControlTakesOnlyAWholeLocalMoment) {
  // The rejected values include a blank in place of the T, a day February does not have and an
  // hour past 23, so the right shape alone is not enough.
  for (const char* bad : {"", "2027-03-09 09:00:00", "2027-02-30T09:00:00", "2027-03-09T24:00:00", "now"}) {
    EXPECT_EQ(control("/_sim/clock", {{"at", bad}}).status, 400) << bad;
  }
  ASSERT_EQ(control("/_sim/clock", {{"at", "2027-03-09T09:15:07"}}).status, 200);
  EXPECT_EQ(controlGet("/_sim/clock").body, "2027-03-09T09:15:07\n");
}

TEST_F(SchedulerPages, MalformedSchedulesAreRefused) {
  struct Case {
    const char* name;
    std::string schedule;
  };
  // Two numbers take either one shared count or one count each. A comma left in front adds an
  // empty entry: ",10,20" becomes three entries, while ",20" becomes two, which fits the numbers,
  // so there the empty entry itself must cause the refusal. Titles after a leading DEL, written
  // %7F here, are matched in the same way.
  const std::vector<Case> cases = {
      {"no minutes", "&schedulerName=T"},
      {"three counts for two numbers", "&schedulerName=T&ScheduledAfterMinutes=1,2,3"},
      {"the leading comma left on the counts", "&schedulerName=T&ScheduledAfterMinutes=,10,20"},
      {"the leading comma left on a single count", "&schedulerName=T&ScheduledAfterMinutes=,20"},
      {"count not a number", "&schedulerName=T&ScheduledAfterMinutes=soon"},
      {"three titles for two numbers", "&schedulerName=%7Fa%7Fb%7Fc&ScheduledAfterMinutes=5"},
  };
  for (const auto& c : cases) {
    SendBody send;
    send.schedule = c.schedule;
    EXPECT_EQ(page(kScheduled, send.text()).body, "<ERROR>") << c.name;
  }
  EXPECT_EQ(jobs(), "0");
}

// The list and edit requests carry no domain field, unlike the sends, yet give the same account
// codes.
TEST_F(SchedulerPages, ListAndChangesCheckTheAccountWithoutAResellerDomain) {
  EXPECT_EQ(jobs("alice", "nope"), "003");
  EXPECT_EQ(jobs("zed", "x"), "002");
  EXPECT_EQ(jobs("carol", "carolpw"), "0110");
  EXPECT_EQ(remove("1", "alice", "nope"), "003");
  // The account is valid here, so the refusal comes from the N.
  EXPECT_EQ(page(kJobs, "getScheduledSMS=N" + Credentials("alice", "secret") + "&ver=1.0").body, "<ERROR>");
}

}  // namespace
}  // namespace vlrs::sim::testing
