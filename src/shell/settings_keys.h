#pragma once
#include <cstdint>
#include <string_view>

#include "ports/settings_store.h"

namespace vlrs {

// Application name, sections and keys of the persisted settings.
inline constexpr std::string_view kSettingsApp = "DOZ_IzazureduruExcel";

inline constexpr std::string_view kSectionStartup = "STARTUP";
inline constexpr std::string_view kKeyModes = "MODES";

inline constexpr std::string_view kSectionProxySettings = "ProxySettings";
inline constexpr std::string_view kKeyProxyType = "ProxyType";
inline constexpr std::string_view kKeyProxyName = "ProxyName";
inline constexpr std::string_view kKeyProxyPort = "ProxyPort";
inline constexpr std::string_view kKeyProxyUserName = "ProxyUserName";
inline constexpr std::string_view kKeyProxyUserPWD = "ProxyUserPWD";  // protected at rest

inline constexpr std::string_view kSectionGrouping = "Grouping";
inline constexpr std::string_view kKeyHeader = "Header";
inline constexpr std::string_view kKeyFooter = "Footer";

// The submission modes known without asking the gateway.
inline constexpr std::string_view kBuiltInModes =
    "L-Microsoft Excel,C-Compse,M-Messenger,G-Group SMS,E-Email2SMS / Microsoft Outlook,R-Reminders,"
    "B-Birthday,A-Anniversary,H-Hand 2 Many";

// Stores the built-in modes list when none (or an empty one) is stored; a stored list stays.
void SeedModesList(SettingsStore& store);

// A numeric setting: "0" put in front of the stored text (or of `defaultValue`), its leading decimal
// number rounded half to even. "12ab" -> 12, "" -> 0, "abc" -> 0. Throws RuntimeError (overflow)
// when the number does not fit 16 bits.
std::int16_t ReadNumericSetting(const SettingsStore& store, std::string_view application,
                                std::string_view section, std::string_view key,
                                std::string_view defaultValue = "0");

}  // namespace vlrs
