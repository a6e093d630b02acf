// What the journal takes from a submission body: its numbers, and everything but the password.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gateway/journaling_http_client.h"
#include "gateway/pages.h"

namespace vlrs::testing {
namespace {

// Nothing is put between the pieces, so the result is the body with just the cut parts gone.
std::string Joined(const std::vector<std::string_view>& pieces) {
  std::string out;
  for (auto p : pieces) out += p;
  return out;
}

TEST(SubmissionBody, NumbersAreTheItemsOfTheMobileNumberField) {
  // recipients counts repeats, while numbers holds each number once, in order of first appearance.
  // The list 1,1,2,1 would give 4 recipients and 2 numbers.
  struct Case {
    std::string body;
    std::size_t recipients;
    std::vector<std::string_view> numbers;
  };
  // Spaces around an item are dropped and empty items skipped, so " 98000 ,,98001," holds two
  // recipients. A line feed is not trimmed and remains part of its number.
  const Case cases[] = {
      {"mobilenumber=9800000001,9800000002&message=Hi", 2, {"9800000001", "9800000002"}},
      {"mobilenumber=9800000001,9800000001,9800000002,9800000001", 4, {"9800000001", "9800000002"}},
      {"mobilenumber= 98000 ,,98001,&user=a", 2, {"98000", "98001"}},
      {"mobilenumber=&message=Hi", 0, {}},
      {"message=Hi&user=a", 0, {}},
      // Only the field itself counts, wherever it stands; a value holding the name is no field.
      {"message=mobilenumber%3D1&mobilenumber=9800000003", 1, {"9800000003"}},
      {"xmobilenumber=1&mobilenumber=9800000004", 1, {"9800000004"}},
      {"", 0, {}},
      {"mobilenumber=111\n,222\n", 2, {"111\n", "222\n"}},  // the grouped send's line feeds stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const SubmissionNumbers n = NumbersOfSubmission(c.body);
    EXPECT_EQ(n.recipients, c.recipients);
    EXPECT_EQ(n.numbers, c.numbers);
    // The journal reads the field as it stands: every recipient in order, repeats kept.
    const auto field = SubmissionNumberList::OfField(NumberFieldOfSubmission(c.body));
    const std::vector<std::string_view> items(field.begin(), field.end());
    EXPECT_EQ(items.size(), c.recipients);
    // Dropping the repeats from the field's items has to give the same list as
    // NumbersOfSubmission. This ties the two readers together, so a change in how one splits or
    // trims shows up here.
    std::vector<std::string_view> firsts;
    for (const std::string_view item : items) {
      if (std::find(firsts.begin(), firsts.end(), item) == firsts.end()) firsts.push_back(item);
    }
    EXPECT_EQ(firsts, c.numbers);
  }
}

TEST(SubmissionBody, EveryPasswordValueIsCutOutTheRestKept) {
  struct Case {
    std::string body;
    std::string without;
  };
  // Only the value goes; the name and its '=' stay. A field counts when its whole name is passwd,
  // so mypasswd keeps its value, and so does the passwd=c that is itself the value of x.
  const Case cases[] = {
      {"mobilenumber=1&user=alice&passwd=%0Dq%8Fx%02&ver=1.0", "mobilenumber=1&user=alice&passwd=&ver=1.0"},
      {"mobilenumber=1&user=alice&passEncode=No&passwd=S3cr3t%2DPw%21&ver=1.0",
       "mobilenumber=1&user=alice&passEncode=No&passwd=&ver=1.0"},
      {"user=alice&passwd=secret", "user=alice&passwd="},
      {"passwd=a&passwd=b&x=passwd=c", "passwd=&passwd=&x=passwd=c"},
      {"user=alice&mypasswd=kept", "user=alice&mypasswd=kept"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(Joined(BodyWithoutPassword(c.body)), c.without);
  }
}

TEST(SubmissionBody, OnlyTheBulkPagesAreSubmissions) {
  for (auto page :
       {kPageSendBulk, kPageSendBulkLarge, kPageSchedule, kPageScheduleDynamic, kPageScheduleLarge}) {
    EXPECT_TRUE(IsBulkSendPage(page)) << page;
  }
  // The last entry is a page given by its literal name, and it too must be refused.
  for (auto page :
       {kPageLoginCheck, kPageGetBalance, kPageUserMessages, kPageDeliveryReport, kPageScheduledJobs,
        kPageEditDeleteScheduler, std::string_view("sms_excel/saveexceldata_v2.asp")}) {
    EXPECT_FALSE(IsBulkSendPage(page)) << page;
  }
}

TEST(SubmissionBody, TheQuestionListsUpToThreeTimesThenTheirSpan) {
  // The submissions are one hour apart from 9:00 AM. Five of them fall at 9, 10, 11, 12 and 1 PM,
  // so the span in the last case ends at 1:00:00 PM.
  const LocalDateTime t{2026, 12, 18, 9, 0, 0};
  struct Case {
    std::size_t shared;
    int submissions;
    std::string times;
  };
  // One shared number takes "number" and "was", more take the plural. Up to three times are
  // written out, and five submissions give their count and span instead.
  const Case cases[] = {
      {1, 1, "1 mobile number of this submission was already submitted on 12/18/2026 9:00:00 AM, and"},
      {5, 2,
       "5 mobile numbers of this submission were already submitted on 12/18/2026 9:00:00 AM and "
       "12/18/2026 10:00:00 AM, and"},
      {5, 3,
       "were already submitted on 12/18/2026 9:00:00 AM, 12/18/2026 10:00:00 AM and 12/18/2026 11:00:00 AM, "
       "and"},
      {7, 5,
       "7 mobile numbers of this submission were already submitted in 5 submissions between 12/18/2026 "
       "9:00:00 AM and 12/18/2026 1:00:00 PM, and"},
  };
  for (const Case& c : cases) {
    UnansweredOverlap o;
    o.sharedNumbers = c.shared;
    for (int i = 0; i < c.submissions; ++i) o.submittedAt.push_back(AddSeconds(t, 3600LL * i));
    const std::string q = SendAgainQuestion(o);
    // Only a part of the question is compared, so its wording after "and" can change without
    // touching these cases.
    EXPECT_NE(q.find(c.times), std::string::npos) << q;
    EXPECT_NE(q.find("\r\nThose messages may already have been delivered.\r\n\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace vlrs::testing
