// A send's check against the do-not-send list: which numbers it finds and which rows it counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "submit/do_not_send_check.h"

namespace vlrs::testing {
namespace {

TEST(DoNotSendCheck, FindsEveryListedNumberInAnySpellingAndNothingElse) {
  // Keys as the list gives them: digits, one with a leading zero, one too long to pack, one odd.
  const DoNotSendCheck check({"447700900101", "0123", "123456789012345678901", "12a"});
  struct Case {
    const char* number;
    bool listed;
  };
  const Case cases[] = {
      {"447700900101", true},
      {"+447700900101", true},
      {"00447700900101", true},
      {" 447700900101 ", true},
      {"4477009001011", false},
      {"44770090010", false},
      {"0123", true},
      {"123", false},
      {"00123", false},  // "00" goes, leaving 123
      {"000123", true},  // "00" goes, leaving 0123
      {"123456789012345678901", true},
      {"+123456789012345678901", true},
      {"12345678901234567890", false},
      {"12a", true},
      {"", false},
      {"abc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(check.listed(c.number), c.listed);
  }
}

TEST(DoNotSendCheck, CountsTheRowsItLeavesOut) {
  DoNotSendCheck check({"447700900101", "447700900102"});
  EXPECT_TRUE(check.leavesOut(4, "+447700900101"));
  EXPECT_FALSE(check.leavesOut(5, "447700900103"));
  EXPECT_TRUE(check.leavesOut(9, "447700900101"));
  EXPECT_EQ(check.leftOut(), (std::vector<LeftOutRow>{{4, "+447700900101"}, {9, "447700900101"}}));
  EXPECT_EQ(LeftOutText(check.leftOut().size()),
            "2 numbers were left out because they are on the do-not-send list.");
}

TEST(DoNotSendCheck, AManyNumberListFindsEachOfItsNumbers) {
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; ++i) keys.push_back(std::to_string(447700000000LL + i * 7));
  const DoNotSendCheck check(keys);
  for (int i = 0; i < 5000 * 7; ++i) {
    const bool listed = check.listed(std::to_string(447700000000LL + i));
    ASSERT_EQ(listed, i % 7 == 0) << i;
  }
  EXPECT_FALSE(DoNotSendCheck().listed("447700000000"));
}

}  // namespace
}  // namespace vlrs::testing
