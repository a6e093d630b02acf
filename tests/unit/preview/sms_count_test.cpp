/*
 * Checks how a message length becomes a number of SMS and of long SMS, both from a plain character
 * count and from the text itself. Up to 160 characters are one SMS; longer texts are cut into
 * parts of 153, and three parts make one long SMS, rounded up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "preview/sms_count.h"

namespace vlrs {
namespace {

struct CountCase {
  std::int64_t chars;
  std::int64_t sms;
  std::int64_t longSms;
};

class SmsCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(SmsCountTest, CountsPartsOfAMessage) {
  const CountCase c = GetParam();
  EXPECT_EQ(SmsCount(c.chars), c.sms) << c.chars << " characters";
  EXPECT_EQ(LongSmsCount(c.chars), c.longSms) << c.chars << " characters";
  const std::string text(static_cast<std::size_t>(c.chars), 'a');
  EXPECT_EQ(SmsCount(std::string_view{text}), c.sms);
  EXPECT_EQ(LongSmsCount(std::string_view{text}), c.longSms);
}

// The lengths sit on both sides of each step: 459 is 3 * 153 and gives 3 parts in 1 long SMS,
// while 460 gives 4 parts in 2.
INSTANTIATE_TEST_SUITE_P(Lengths, SmsCountTest,
                         ::testing::Values(CountCase{0, 1, 1}, CountCase{1, 1, 1}, CountCase{160, 1, 1},
                                           CountCase{161, 2, 1}, CountCase{306, 2, 1}, CountCase{307, 3, 1},
                                           CountCase{459, 3, 1}, CountCase{460, 4, 2}, CountCase{918, 6, 2},
                                           CountCase{919, 7, 3}, CountCase{3061, 21, 7},
                                           CountCase{3673, 25, 9}));

TEST(SmsCount, CountsCharactersNotBytes) {
  std::string accented;
  for (int i = 0; i < 160; ++i) accented += "\xC3\xA9";  // 160 times U+00E9, 320 bytes
  EXPECT_EQ(MessageChars(accented), 160);
  EXPECT_EQ(SmsCount(std::string_view{accented}), 1);
  accented += "\xE2\x82\xAC";  // the euro sign: one character more
  EXPECT_EQ(MessageChars(accented), 161);
  EXPECT_EQ(SmsCount(std::string_view{accented}), 2);
}

}  // namespace
}  // namespace vlrs
