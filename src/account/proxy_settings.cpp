#include "account/proxy_settings.h"

#include "base/number_text.h"
#include "base/runtime_error.h"
#include "shell/context.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

constexpr std::int16_t kDirectConnection = 1;

std::string readProxyText(const SettingsStore& store, std::string_view key) {
  return store.read(kSettingsApp, kSectionProxySettings, key, "");
}

// The stored port read as the numeric settings are ("80ab" is 80); beyond a port's range it fails
// as an overflow does.
std::int32_t ReadPortSetting(const SettingsStore& store) {
  const std::string text = "0" + store.read(kSettingsApp, kSectionProxySettings, kKeyProxyPort, "0");
  const std::int32_t port = ToInt32(RoundHalfEven(LeadingNumber(text)));
  if (port < 0 || port > kMaxPort) throw RuntimeError{kErrOverflow, "Overflow"};
  return port;
}

}  // namespace

void GetProxySettings(Context& ctx) {
  GlobalState& s = ctx.state;
  try {
    const SettingsStore& store = ctx.settings();
    s.ProxyType = ReadNumericSetting(store, kSettingsApp, kSectionProxySettings, kKeyProxyType, "0");
    s.ProxyName = readProxyText(store, kKeyProxyName);
    s.ProxyPort = ReadPortSetting(store);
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
