// The mode list of the delivery-report form from the stored modes setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/mode_list.h"
#include "shell/settings_keys.h"

namespace vlrs {
namespace {

using Entries = std::vector<ModeEntry>;

struct ModesCase {
  const char* name;
  std::string stored;
  Entries entries;
};

class ModeList : public ::testing::TestWithParam<ModesCase> {};

TEST_P(ModeList, Entries) {
  EXPECT_EQ(ModeEntries(GetParam().stored), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ModeList,
    ::testing::Values(ModesCase{"None", "", {{"ALL", 0}}},
                      ModesCase{"OneMode", "B-Birthday", {{"Birthday", 'B'}, {"ALL", 0}}},
                      ModesCase{"EmptyEntriesAddNothing",
                                ",L-Excel,,R-Reminders,",
                                {{"Excel", 'L'}, {"Reminders", 'R'}, {"ALL", 0}}},
                      ModesCase{"BlankEntryAddsNothing", "L-Excel, ", {{"Excel", 'L'}, {"ALL", 0}}},
                      ModesCase{"LetterAlone", "X", {{"", 'X'}, {"ALL", 0}}},
                      // The name runs from the third character, whatever the second is.
                      ModesCase{"NoHyphen", "QQuick", {{"uick", 'Q'}, {"ALL", 0}}},
                      ModesCase{"NonAsciiName", "E-Caf\xC3\xA9", {{"Caf\xC3\xA9", 'E'}, {"ALL", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeList, SeededModesInOrder) {
  const Entries entries = ModeEntries(kBuiltInModes);
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.front(), (ModeEntry{"Microsoft Excel", 'L'}));
  EXPECT_EQ(entries[4], (ModeEntry{"Email2SMS / Microsoft Outlook", 'E'}));
  EXPECT_EQ(entries[8], (ModeEntry{"Hand 2 Many", 'H'}));
  EXPECT_EQ(entries.back(), (ModeEntry{"ALL", 0}));
}

TEST(ModeField, LetterOrAll) {
  EXPECT_EQ(ModeField('L'), "L");
  EXPECT_EQ(ModeField(0), "ALL");
  EXPECT_EQ(ModeField(-3), "ALL");
  // A letter beyond ASCII goes back to the character it came from.
  EXPECT_EQ(ModeField(ModeEntries("\xC3\x89-Name").front().data), "\xC3\x89");
}

}  // namespace
}  // namespace vlrs
