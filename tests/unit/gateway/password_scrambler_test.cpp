/*
 * Checks how a password is disguised for the gateway and how it is read back. The digits of the
 * year, month, day, hour, minute and second added together give a sum S, and a random number picks
 * a position r. Each character code is raised by S and by its distance from the end, S itself is
 * inserted before character r, and r is added as the last code. A fixed time and a scripted random
 * number make every result exact. UnscramblePassword undoes the steps from the bytes the gateway
 * receives.
 */
#include "gateway/password_scrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/runtime_error.h"
#include "gateway/url_encode.h"
#include "ports/clock.h"
#include "shell/context.h"

namespace vlrs {
namespace {

const LocalDateTime kExampleTime{2026, 12, 18, 1, 5, 30};  // digit sum 13

// The scrambled text is UTF-8, where a code above 127 takes several bytes. It is converted back to
// one byte per code and read as unsigned, so that 0xF6 is 246 and not a negative number.
std::vector<int> Codes(const std::string& utf8) {
  std::vector<int> codes;
  for (const char c : Utf8ToCp1252(utf8)) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

std::string Scramble(std::string_view password, const LocalDateTime& t, double u) {
  ScriptedRandom random({u});
  return ScramblePassword(password, t, random);
}

// 2026+12+18+1+5+30 is 2092, whose digits add up to 13. With u = 0.5 and three characters r is 2.
// The codes are 97+13+2, 98+13+1 and 99+13+0, which all come to 112, with 13 inserted as the
// second code and 2 at the end.
TEST(ScramblePassword, GivesTheCodesTheGatewayExpects) {
  EXPECT_EQ(Codes(Scramble("abc", kExampleTime, 0.5)), (std::vector<int>{112, 13, 112, 112, 2}));
}

TEST(ScramblePassword, EmptyPasswordIsTheSingleCodeOne) {
  EXPECT_EQ(Codes(Scramble("", kExampleTime, 0.7)), (std::vector<int>{1}));
}

// A random number and the position it must give in a password of three characters.
struct PositionCase {
  double u;
  int r;
};

class ScramblePosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ScramblePosition, InsertsTheDigitSumBeforeTheChosenCharacter) {
  const auto codes = Codes(Scramble("abc", kExampleTime, GetParam().u));
  ASSERT_EQ(codes.size(), 5u);
  EXPECT_EQ(codes.back(), GetParam().r);
  EXPECT_EQ(codes[GetParam().r - 1], 13);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScramblePosition,
                         ::testing::Values(PositionCase{0.0, 1}, PositionCase{0.3333, 1},
                                           PositionCase{0.3334, 2}, PositionCase{0.9999999, 3},
                                           // a port outside [0, 1) still gives a position in range
                                           PositionCase{1.0, 3}, PositionCase{-0.5, 1}));

// A moment and the sum of the digits of its parts' total, which the comments in the list below
// show.
struct TimeCase {
  LocalDateTime time;
  int digitSum;
};

class ScrambleTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ScrambleTime, ShiftsByTheDigitSumOfTheMoment) {
  const int s = GetParam().digitSum;
  // "AB" with r = 1: S, 'A' + S + 1, 'B' + S, then r.
  EXPECT_EQ(Codes(Scramble("AB", GetParam().time, 0.0)), (std::vector<int>{s, 65 + s + 1, 66 + s, 1}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrambleTime,
                         ::testing::Values(TimeCase{{2026, 12, 18, 1, 5, 30}, 13},      // 2092
                                           TimeCase{{2000, 1, 1, 0, 0, 0}, 4},          // 2002
                                           TimeCase{{2024, 2, 29, 12, 0, 0}, 15},       // 2067
                                           TimeCase{{2026, 12, 18, 23, 59, 59}, 19},    // 2197
                                           TimeCase{{9999, 12, 31, 23, 59, 59}, 13}));  // 10183

TEST(ScramblePassword, CarriesHighCodesThroughTheCodePage) {
  // "é" (0xE9) + 13 = 0xF6; "€" (0x80) + 13 lands on 0x8D, a byte the code page leaves unassigned.
  EXPECT_EQ(Codes(Scramble("\u00E9", kExampleTime, 0.0)), (std::vector<int>{13, 0xF6, 1}));
  EXPECT_EQ(UrlEncode(Scramble("\u20AC", kExampleTime, 0.0)), "%0D%8D%01");
}

TEST(ScramblePassword, ACharacterWithoutByteCountsAsQuestionMark) {
  EXPECT_EQ(Codes(Scramble("\u03A9", kExampleTime, 0.0)), (std::vector<int>{13, '?' + 13, 1}));
}

// The limit applies to the shifted code. In the password of 250 letters the first one gets
// 97+13+249 = 359, so a long password can fail on its length although each letter is an ordinary
// one.
TEST(ScramblePassword, AcceptsCode255AndRefusesMore) {
  // 0xF2 + 13 = 255; 0xF3 + 13 = 256.
  EXPECT_EQ(Codes(Scramble("\u00F2", kExampleTime, 0.0)), (std::vector<int>{13, 255, 1}));
  for (const std::string& password : {std::string("\u00F3"), std::string("\u00FF"), std::string(250, 'a')}) {
    try {
      Scramble(password, kExampleTime, 0.0);
      ADD_FAILURE() << "no error for a password of " << password.size() << " bytes";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 5);
      EXPECT_EQ(e.description(), "Invalid procedure call or argument");
    }
  }
}

TEST(ScramblePassword, UnscramblesToThePasswordForManyInputs) {
  // The seed is fixed, so a failing case number can be run again with the same library.
  std::mt19937 engine(20261218);
  std::uniform_int_distribution<int> length(0, 40);
  // Codes up to 200 leave 55 below the limit of 255 for the shift, of which the distance from the
  // end takes at most 39 for 40 characters.
  std::uniform_int_distribution<int> code(0, 200);
  std::uniform_int_distribution<int> second(0, 59);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes;
    for (int n = length(engine); n > 0; --n) bytes.push_back(static_cast<char>(code(engine)));
    const LocalDateTime t{2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, second(engine)};
    const std::string scrambled = Scramble(Cp1252ToUtf8(bytes), t, u(engine));
    const auto codes = Codes(scrambled);
    // The position and the digit sum add two codes; an empty password is the single code 1.
    ASSERT_EQ(codes.size(), bytes.empty() ? 1u : bytes.size() + 2);
    if (!bytes.empty()) {
      ASSERT_GE(codes.back(), 1);
      ASSERT_LE(codes.back(), static_cast<int>(bytes.size()));
    }
    // What the gateway receives decodes to the same bytes.
    const auto unscrambled = UnscramblePassword(UrlDecode(UrlEncode(scrambled)));
    ASSERT_TRUE(unscrambled.has_value()) << "case " << i;
    ASSERT_EQ(*unscrambled, bytes) << "case " << i;
  }
}

// A field must be the single code 1 or have at least three codes, with a position inside the
// password and a digit sum above zero. In "\x0D\x05\x01" the 5 less 13 would fall below zero. The
// explicit lengths are needed because a zero byte would otherwise end the literal.
TEST(UnscramblePassword, RefusesMalformedFields) {
  for (const std::string& field :
       {std::string(), std::string("\x02"), std::string("pq"), std::string("p\x0Dpp\x00", 5),  // position 0
        std::string("p\x0Dpp\x04"),       // position past the password
        std::string("\x0D\x05\x01"),      // a code below zero
        std::string("\x00pp\x01", 4)}) {  // no digit sum
    EXPECT_FALSE(UnscramblePassword(field).has_value()) << UrlEncode(Cp1252ToUtf8(field));
  }
  EXPECT_EQ(UnscramblePassword("\x01"), std::string());
}

// The blanks around the password are dropped before scrambling, so the result is the one for "abc"
// above: 112 is the letter p, and 13 and 2 appear as %0D and %02.
TEST(ScrambledPasswordField, ScramblesTheTrimmedPasswordOfTheState) {
  Context context;
  context.setClock(std::make_unique<FixedClock>(kExampleTime));
  context.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.5}));
  context.state.Password = "  abc  ";
  EXPECT_EQ(ScrambledPasswordField(context), "p%0Dpp%02");
}

}  // namespace
}  // namespace vlrs
