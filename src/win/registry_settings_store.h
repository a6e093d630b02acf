#pragma once
#include "ports/settings_store.h"

namespace vlrs::win {

// Settings under HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, where
// the classic settings calls of Office programs keep them, so values stored there before stay
// readable. Each key is a string value.
class RegistrySettingsStore : public SettingsStore {
 public:
  std::string read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view defaultValue) const override;
  void save(std::string_view application, std::string_view section, std::string_view key,
            std::string_view text) override;
};

inline constexpr const wchar_t* kClassicSettingsKey = L"Software\\VB and VBA Program Settings";

}  // namespace vlrs::win
