/*
 * Seeds the modes list and reads numeric settings as 16-bit integers.
 */
#include "shell/settings_keys.h"

#include <string>

#include "base/number_text.h"

namespace vlrs {

void SeedModesList(SettingsStore& store) {
  // The empty default makes a missing key and an empty value look alike.
  if (store.read(kSettingsApp, kSectionStartup, kKeyModes, "").empty()) {
    store.save(kSettingsApp, kSectionStartup, kKeyModes, kBuiltInModes);
  }
}

std::int16_t ReadNumericSetting(const SettingsStore& store, std::string_view application,
                                std::string_view section, std::string_view key,
                                std::string_view defaultValue) {
  // The "0" in front makes an empty value read as 0.
  const std::string text = "0" + store.read(application, section, key, defaultValue);
  // Halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4.
  return ToInt16(RoundHalfEven(LeadingNumber(text)));
}

}  // namespace vlrs
