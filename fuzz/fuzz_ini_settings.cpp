// The settings file as a user or another program may have left it: read every key the product
// reads, save one more value, and read all of them again from a fresh store: a save keeps every value
// that could be read before, and the saved value reads back as it was given.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/runtime_error.h"
#include "platform/ini_settings_store.h"
#include "shell/settings_keys.h"
#include "support/fuzz_check.h"
#include "support/fuzz_file.h"

namespace {

using Key = std::pair<std::string_view, std::string_view>;  // section, key
constexpr std::array<Key, 9> kKeys = {{
    {vlrs::kSectionStartup, vlrs::kKeyModes},
    {vlrs::kSectionProxySettings, vlrs::kKeyProxyType},
    {vlrs::kSectionProxySettings, vlrs::kKeyProxyName},
    {vlrs::kSectionProxySettings, vlrs::kKeyProxyPort},
    {vlrs::kSectionProxySettings, vlrs::kKeyProxyUserName},
    {vlrs::kSectionProxySettings, vlrs::kKeyProxyUserPWD},
    {vlrs::kSectionGrouping, vlrs::kKeyHeader},
    {vlrs::kSectionGrouping, vlrs::kKeyFooter},
    {"Fuzz", "Value"},
}};
constexpr std::string_view kAbsent = "\x01" "absent";

std::array<std::string, kKeys.size()> ReadAll(const vlrs::IniSettingsStore& store) {
  std::array<std::string, kKeys.size()> out;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    out[i] = store.read(vlrs::kSettingsApp, kKeys[i].first, kKeys[i].second, kAbsent);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = vlrs::fuzz::AsText(data, size);
  const auto dir = vlrs::fuzz::ProcessTempDir() / "config";
  std::filesystem::create_directories(dir);
  vlrs::fuzz::WriteFuzzFile("config/settings.ini", text);

  vlrs::IniSettingsStore store(dir);
  const auto before = ReadAll(store);
  for (const auto key : {vlrs::kKeyProxyType, vlrs::kKeyProxyPort}) {
    try {
      vlrs::ReadNumericSetting(store, vlrs::kSettingsApp, vlrs::kSectionProxySettings, key);
    } catch (const vlrs::RuntimeError&) {
    }
  }

  // The escape is exact both ways.
  const auto unescaped = vlrs::UnescapeIniText(vlrs::EscapeIniText(text));
  VLRS_FUZZ_CHECK(unescaped && *unescaped == text);

  // The saved value is the input's last line, so it differs from run to run.
  const std::string value(text.substr(text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1));
  store.save(vlrs::kSettingsApp, kKeys.back().first, kKeys.back().second, value);
  const vlrs::IniSettingsStore fresh(dir);
  const auto after = ReadAll(fresh);
  for (std::size_t i = 0; i + 1 < kKeys.size(); ++i) VLRS_FUZZ_CHECK(after[i] == before[i]);
  VLRS_FUZZ_CHECK(after.back() == value);
  return 0;
}
