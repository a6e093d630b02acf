/*
 * Reads and writes text settings in the current user's registry, one key path for each application
 * and section. read never reports a missing or unreadable value but falls back on the caller's
 * default, while save creates the key when needed and throws on failure. Both open the key only
 * for the one call and convert between UTF-8 and UTF-16.
 */
#include "win/registry_settings_store.h"

#include <windows.h>

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "win/wide_text.h"
#include "win/win_error.h"

namespace vlrs::win {

namespace {

// For "app" and "main" this gives the classic settings key followed by \app\main.
std::wstring SectionKey(std::string_view application, std::string_view section) {
  return std::wstring(kClassicSettingsKey) + L"\\" + Widen(application) + L"\\" + Widen(section);
}

}  // namespace

std::string RegistrySettingsStore::read(std::string_view application, std::string_view section,
                                        std::string_view key, std::string_view defaultValue) const {
  HKEY hkey = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(application, section).c_str(), 0, KEY_QUERY_VALUE, &hkey) !=
      ERROR_SUCCESS) {
    return std::string(defaultValue);
  }
  const std::wstring name = Widen(key);
  DWORD type = 0;
  DWORD bytes = 0;
  std::string result(defaultValue);
  // The first query fetches only type and size. Values that are not text keep the default, and
  // REG_EXPAND_SZ text is returned with its variables unexpanded.
  if (RegQueryValueExW(hkey, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // The extra element leaves room for an odd byte count. "ab" stored with its null is 6 bytes:
    // four elements, a length of 3, trimmed to 2 below.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(hkey, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &bytes) == ERROR_SUCCESS) {
      // The stored text may or may not end in a null.
      std::size_t length = bytes / sizeof(wchar_t);
      while (length > 0 && buffer[length - 1] == L'\0') --length;
      result = Narrow(std::wstring_view(buffer.data(), length));
    }
  }
  RegCloseKey(hkey);
  return result;
}

void RegistrySettingsStore::save(std::string_view application, std::string_view section, std::string_view key,
                                 std::string_view text) {
  HKEY hkey = nullptr;
  const std::wstring path = SectionKey(application, section);
  LONG rc =
      RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hkey, nullptr);
  if (rc == ERROR_SUCCESS) {
    const std::wstring value = Widen(text);
    // The size is in bytes and counts the terminating null, as REG_SZ data should: "ab" is stored
    // as 6 bytes.
    rc = RegSetValueExW(hkey, Widen(key).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(hkey);
  }
  // Registry calls return their error code instead of setting the last error, so rc supplies the
  // message.
  if (rc != ERROR_SUCCESS) {
    throw RuntimeError(kErrPathFileAccess, "The setting \"" + std::string(key) + "\" cannot be saved: " +
                                               SystemErrorText(static_cast<unsigned long>(rc)));
  }
}

}  // namespace vlrs::win
