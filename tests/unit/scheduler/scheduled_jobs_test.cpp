// Reading the job list: delivery texts from minute counts, and the merging of adjacent records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduler/scheduled_jobs.h"

namespace vlrs {
namespace {

using Jobs = std::vector<ScheduledJob>;

// The 45 seconds are there on purpose: delivery texts show only minutes, so the seconds must
// neither appear nor move a result to the next minute.
const LocalDateTime kNow{2010, 1, 5, 10, 23, 45};

// The minutes are text, as they stand in the gateway's reply. A text of nullopt means that no
// delivery time can be made from them.
struct DeliveryCase {
  const char* name;
  LocalDateTime now;
  std::string minutes;
  std::optional<std::string> text;
};

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, Text) {
  EXPECT_EQ(DeliveryText(GetParam().now, GetParam().minutes), GetParam().text);
}

// 2.5 rounds to the even 2 and gives 10:25, where rounding up would give 10:26. Negative counts
// reach into the past, and blanks around the number are ignored. 99999999999 minutes are some
// 190000 years, too far for a date, so the result is nullopt and not a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Minutes, Delivery,
    ::testing::Values(DeliveryCase{"Five", kNow, "5", "05 Jan 2010 10:28 AM"},
                      DeliveryCase{"Zero", kNow, "0", "05 Jan 2010 10:23 AM"},
                      DeliveryCase{"Afternoon", kNow, "720", "05 Jan 2010 10:23 PM"},
                      DeliveryCase{"Past", kNow, "-30", "05 Jan 2010 09:53 AM"},
                      DeliveryCase{"Blanks", kNow, " 5 ", "05 Jan 2010 10:28 AM"},
                      DeliveryCase{"HalfToEven", kNow, "2.5", "05 Jan 2010 10:25 AM"},
                      DeliveryCase{"NewYear", LocalDateTime{2010, 12, 31, 23, 58, 0}, "3",
                                   "01 Jan 2011 12:01 AM"},
                      DeliveryCase{"Noon", LocalDateTime{2010, 1, 5, 11, 59, 0}, "1", "05 Jan 2010 12:00 PM"},
                      DeliveryCase{"NotANumber", kNow, "soon", std::nullopt},
                      DeliveryCase{"Empty", kNow, "", std::nullopt},
                      DeliveryCase{"BeyondTheCalendar", kNow, "99999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The way back from text to a moment, with seconds set to 0. 12 AM is hour 0 and 12 PM stays hour
// 12. The empty text matters because a job without a readable minute count carries one.
TEST(DeliveryText, ReadsBack) {
  EXPECT_EQ(ParseDeliveryText("05 Jan 2010 10:30 PM"), (LocalDateTime{2010, 1, 5, 22, 30, 0}));
  EXPECT_EQ(ParseDeliveryText("01 Jan 2011 12:01 AM"), (LocalDateTime{2011, 1, 1, 0, 1, 0}));
  EXPECT_EQ(ParseDeliveryText("31 Dec 2010 12:00 PM"), (LocalDateTime{2010, 12, 31, 12, 0, 0}));
  EXPECT_EQ(ParseDeliveryText(""), std::nullopt);
  EXPECT_EQ(ParseDeliveryText("31 Feb 2010 10:00 AM"), std::nullopt);
}

// Each job is listed as title, number of merged records, delivery text and joined IDs, in the
// order of the reply.
struct JobsCase {
  const char* name;
  std::string reply;
  Jobs jobs;
};

class JobList : public ::testing::TestWithParam<JobsCase> {};

TEST_P(JobList, FromReply) {
  EXPECT_EQ(ReadScheduledJobs(GetParam().reply, kNow), GetParam().jobs);
}

// The delivery texts for 5 and 6 minutes after kNow, the smallest step that keeps two records
// apart.
const std::string kAt5 = "05 Jan 2010 10:28 AM";
const std::string kAt6 = "05 Jan 2010 10:29 AM";

// A record joins the job before it when title and delivery text both match, so 5 and 5.2 merge, as
// 5.2 rounds to 5. A record without a usable minute count also joins, even under another title,
// and with no job before it starts one with an empty time. In "WithoutTheFinalComma" the cut turns
// the second record into "2-A-x-", which joins for that reason.
INSTANTIATE_TEST_SUITE_P(
    Replies, JobList,
    ::testing::Values(
        JobsCase{"ThreeAlikeThenAnother",
                 "1-Weekly-98001-5,2-Weekly-98002-5,3-Weekly-98003-5,4-Promo-98004-5,",
                 {{"Weekly", 3, kAt5, "1,2,3"}, {"Promo", 1, kAt5, "4"}}},
        JobsCase{"MinuteCountsOneApart",
                 "1-Weekly-x-5,2-Weekly-x-6,",
                 {{"Weekly", 1, kAt5, "1"}, {"Weekly", 1, kAt6, "2"}}},
        JobsCase{"OnlyAdjacentRecordsMerge",
                 "1-A-x-5,2-B-x-5,3-A-x-5,",
                 {{"A", 1, kAt5, "1"}, {"B", 1, kAt5, "2"}, {"A", 1, kAt5, "3"}}},
        JobsCase{"SecondsDoNotSplitAJob", "1-A-x-5,2-A-x-5.2,", {{"A", 2, kAt5, "1,2"}}},
        JobsCase{"Zero", "0", {}}, JobsCase{"Empty", "", {}}, JobsCase{"NoComma", "1-A-x-5", {}},
        JobsCase{"NoHyphen", "1,2,", {}}, JobsCase{"StatusCode", "<ERROR>", {}},
        JobsCase{"ShortRecordJoinsTheJobBefore",
                 "1-A-x-5,2-A,3-B-x-5,",
                 {{"A", 2, kAt5, "1,2"}, {"B", 1, kAt5, "3"}}},
        JobsCase{"MinutesNotANumberJoin", "1-A-x-5,2-Other-x-soon,", {{"A", 2, kAt5, "1,2"}}},
        JobsCase{"AFirstShortRecordStartsAJob", "7-Z,1-A-x-5,", {{"Z", 1, "", "7"}, {"A", 1, kAt5, "1"}}},
        // The last character is taken for the final ",": without one the last minute count goes.
        JobsCase{"WithoutTheFinalComma", "1-A-x-5,2-A-x-5", {{"A", 2, kAt5, "1,2"}}},
        JobsCase{"ExtraFieldsAreIgnored", "1-A-x-5-more,", {{"A", 1, kAt5, "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// 20000 records with the same title and minutes must end as one job, with a count and an ID text
// that lose nothing. The expected IDs have commas between them but none at the end, unlike the
// reply.
TEST(JobList, ALongListStaysOneJob) {
  std::string reply;
  std::string ids;
  for (int i = 1; i <= 20000; ++i) {
    reply += std::to_string(i) + "-Bulk-98-60,";
    ids += (i > 1 ? "," : "") + std::to_string(i);
  }
  const Jobs jobs = ReadScheduledJobs(reply, kNow);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].count, 20000);
  EXPECT_EQ(jobs[0].ids, ids);
}

}  // namespace
}  // namespace vlrs
