/*
 * Tests two Windows adapters: a settings store that keeps strings in the current user's registry,
 * and a protector that turns a secret into prefixed text fit for storing. The registry tests write
 * through the store and read through the Windows API, and the other way round, so both sides must
 * agree on the path of application, section and value name. The protector tests take secrets there
 * and back, then feed it texts that are foreign, damaged or cut.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win/dpapi_secret_protector.h"
#include "win/registry_settings_store.h"
#include "win/wide_text.h"

namespace vlrs::win {
namespace {

// An application name of its own, removed afterwards.
class RegistrySettingsTest : public ::testing::Test {
 protected:
  // Runs after a failed test as well, so the application's whole subtree goes and no values leak
  // into the next one.
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kClassicSettingsKey) + L"\\" + Widen(kApp)).c_str());
  }
  static constexpr const char* kApp = "vlrs registry test";
};

// The value as the classic settings calls see it: a string under the classic key.
std::string RawValue(const std::string& app, const std::string& section, const std::string& key) {
  const std::wstring path = std::wstring(kClassicSettingsKey) + L"\\" + Widen(app) + L"\\" + Widen(section);
  wchar_t buffer[256] = {};
  // One character is held back, so the buffer's last zero stays in place.
  DWORD bytes = sizeof buffer - sizeof(wchar_t);
  DWORD type = 0;
  // A value of another type than REG_SZ fails here too and reads as missing.
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), Widen(key).c_str(), RRF_RT_REG_SZ, &type, buffer,
                   &bytes) != ERROR_SUCCESS) {
    return "<missing>";
  }
  return Narrow(buffer);
}

TEST_F(RegistrySettingsTest, ValuesRoundTripUnderTheClassicKey) {
  RegistrySettingsStore store;
  EXPECT_EQ(store.read(kApp, "Proxy", "ProxyName", "none"), "none");
  store.save(kApp, "Proxy", "ProxyName", "proxy.example.net");
  store.save(kApp, "Login", "UserName", "M\xC3\xBCller \xE2\x82\xAC");
  store.save(kApp, "Login", "Empty", "");
  EXPECT_EQ(store.read(kApp, "Proxy", "ProxyName", "none"), "proxy.example.net");
  EXPECT_EQ(store.read(kApp, "Login", "UserName", ""), "M\xC3\xBCller \xE2\x82\xAC");
  // A saved empty string is a value, not a gap, so the default is not used.
  EXPECT_EQ(store.read(kApp, "Login", "Empty", "default"), "");
  EXPECT_EQ(store.read(kApp, "Login", "ProxyName", "none"), "none") << "sections are apart";
  EXPECT_EQ(RawValue(kApp, "Login", "UserName"), "M\xC3\xBCller \xE2\x82\xAC");
  store.save(kApp, "Proxy", "ProxyName", "other");
  // A new store object shows that the change is in the registry and not just remembered by the
  // first one.
  EXPECT_EQ(RegistrySettingsStore().read(kApp, "Proxy", "ProxyName", ""), "other");
}

TEST_F(RegistrySettingsTest, AValueWrittenByTheClassicCallsIsRead) {
  const std::wstring path = std::wstring(kClassicSettingsKey) + L"\\" + Widen(kApp) + L"\\Proxy";
  const std::wstring value = L"8080";
  // The size is in bytes and includes the closing zero: "8080" takes (4 + 1) * 2 = 10.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), L"ProxyPort", REG_SZ, value.c_str(),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  EXPECT_EQ(RegistrySettingsStore().read(kApp, "Proxy", "ProxyPort", ""), "8080");
}

TEST(DpapiSecretProtectorTest, APasswordRoundTripsAndIsNotStoredInTheClear) {
  DpapiSecretProtector protector;
  for (const std::string& secret :
       {std::string("pr0xy-secret"), std::string("p\xC3\xA4sswort \xE2\x82\xAC"), std::string()}) {
    const std::string stored = protector.protect(secret);
    EXPECT_EQ(stored.rfind("dpapi:", 0), 0u);
    // An empty string is found at position 0 of any text, so this check would fail for it without
    // meaning anything.
    if (!secret.empty()) {
      EXPECT_EQ(stored.find(secret), std::string::npos);
    }
    EXPECT_EQ(protector.unprotect(stored), secret);
  }
}

TEST(DpapiSecretProtectorTest, WhatIsNotAProtectedValueGivesNothing) {
  DpapiSecretProtector protector;
  const std::string stored = protector.protect("pr0xy-secret");
  std::string damaged = stored;
  // Swaps one character past the middle, clear of the prefix. Choosing B where an A already stands
  // makes sure that the text really changes.
  damaged[damaged.size() / 2 + 3] = damaged[damaged.size() / 2 + 3] == 'A' ? 'B' : 'A';
  for (const std::string& text : {std::string("pr0xy-secret"), std::string("dpapi:"),
                                  std::string("dpapi:!!!"), damaged, stored.substr(0, stored.size() / 2)}) {
    // The result is nullopt and not an empty string, because an empty secret is a valid one that
    // comes back as "".
    EXPECT_EQ(protector.unprotect(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace vlrs::win
