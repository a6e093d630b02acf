#include "account/proxy_settings.h"

#include "shell/context.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

constexpr std::int16_t kDirectConnection = 1;

std::string readProxyText(const SettingsStore& store, std::string_view key) {
  return store.read(kSettingsApp, kSectionProxySettings, key, "");
}

}  // namespace

void GetProxySettings(Context& ctx) {
  GlobalState& s = ctx.state;
  try {
    const SettingsStore& store = ctx.settings();
    s.ProxyType = ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyType, "0");
    s.ProxyName = readProxyText(store, kKeyProxyName);
    s.ProxyPort = ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyPort, "0");
    s.ProxyUserName = readProxyText(store, kKeyProxyUserName);
    const std::string stored = readProxyText(store, kKeyProxyUserPWD);
    if (stored.empty()) {
      s.ProxyUserPWD.clear();
    } else {
      auto secret = ctx.secrets().unprotect(stored);
      s.ProxyUserPWD = secret ? std::move(*secret) : stored;
    }
  } catch (...) {
    // Unreadable settings: connect directly until the user changes them.
    s.ProxyType = kDirectConnection;
  }
}

}  // namespace vlrs
