/*
 * Checks how numbers are read from stored setting text and how the list of modes gets its first
 * value. Tests save text in a MemorySettingsStore of their own, so no setting carries over between
 * them, and then call ReadNumericSetting or SeedModesList on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "ports/settings_store.h"
#include "shell/settings_keys.h"

namespace vlrs {
namespace {

struct NumericCase {
  std::string stored;
  std::int16_t value;
};

TEST(ReadNumericSettingTest, ReadsTheLeadingNumberOfTheStoredText) {
  // Reading stops where the text no longer continues a number, so "12ab" gives 12. Halves round to
  // the even neighbour: 2.5 gives 2 and 3.5 gives 4. Text with no number in front gives 0, and so
  // does "-5".
  const std::vector<NumericCase> cases = {
      {"8080", 8080}, {"12ab", 12}, {"", 0},      {"abc", 0}, {"3", 3},  {"32767", 32767},
      {"2.5", 2},     {"3.5", 4},   {"1.2.3", 1}, {"007", 7}, {"-5", 0}, {"3 ", 3},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyPort, c.stored);
    EXPECT_EQ(ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyPort), c.value)
        << '"' << c.stored << '"';
  }
}

TEST(ReadNumericSettingTest, AnAbsentKeyReadsItsDefault) {
  MemorySettingsStore store;
  EXPECT_EQ(ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyType), 0);
  EXPECT_EQ(ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyType, "3"), 3);
}

TEST(ReadNumericSettingTest, ANumberBeyondSixteenBitsIsAnOverflow) {
  // 32767 is the highest std::int16_t, which makes 32768 the first number to fail.
  for (const char* stored : {"40000", "32768", "99999999999"}) {
    MemorySettingsStore store;
    store.save(kSettingsApp, kSectionProxySettings, kKeyProxyPort, stored);
    try {
      ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyPort);
      ADD_FAILURE() << stored;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), kErrOverflow) << stored;
    }
  }
}

TEST(SeedModesListTest, AFirstStartStoresExactlyTheBuiltInList) {
  MemorySettingsStore store;
  SeedModesList(store);
  // The default "(absent)" would come back if seeding had stored nothing.
  EXPECT_EQ(store.read(kSettingsApp, kSectionStartup, kKeyModes, "(absent)"),
            "L-Microsoft Excel,C-Compse,M-Messenger,G-Group SMS,E-Email2SMS / Microsoft Outlook,R-Reminders,"
            "B-Birthday,A-Anniversary,H-Hand 2 Many");
}

TEST(SeedModesListTest, AStoredListStaysAndAnEmptyOneIsReplaced) {
  MemorySettingsStore store;
  store.save(kSettingsApp, kSectionStartup, kKeyModes, "X-From the gateway");
  SeedModesList(store);
  EXPECT_EQ(store.read(kSettingsApp, kSectionStartup, kKeyModes, ""), "X-From the gateway");

  // An empty stored text counts as no list, just like a missing key.
  store.save(kSettingsApp, kSectionStartup, kKeyModes, "");
  SeedModesList(store);
  EXPECT_EQ(store.read(kSettingsApp, kSectionStartup, kKeyModes, ""), kBuiltInModes);
}

}  // namespace
}  // namespace vlrs
