/*
 * Writes and removes the registry entries through which COM finds the class and Excel finds the
 * add-in. Register and Unregister build the same key names from a scope's Roots, so a key added to
 * one must be added to the other. Both try all their steps and report the first error.
 * SetModuleHandle must have run before Register, which stores the DLL's path.
 */
#include "excel/registration.h"

#include <windows.h>

#include <string>

#include "excel/addin_identity.h"
#include "excel/module_state.h"

namespace vlrs::excel {

namespace {

struct Roots {
  HKEY hive;
  std::wstring classes;  // where CLSID and the ProgID go
};

Roots RootsOf(RegistrationScope scope) {
  if (scope == RegistrationScope::Machine) return {HKEY_LOCAL_MACHINE, L"Software\\Classes"};
  return {HKEY_CURRENT_USER, L"Software\\Classes"};
}

// Creates the key if needed; a null name sets its default value. The size is in bytes and counts
// the terminator: "Apartment" takes (9 + 1) * 2 = 20.
LONG SetText(HKEY hive, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  return RegSetKeyValueW(hive, key.c_str(), name, REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LONG SetNumber(HKEY hive, const std::wstring& key, const wchar_t* name, DWORD value) {
  return RegSetKeyValueW(hive, key.c_str(), name, REG_DWORD, &value, sizeof value);
}

// A null module handle would give the path of the running program instead of the DLL's.
std::wstring ModulePath() {
  wchar_t path[MAX_PATH * 2] = {};
  GetModuleFileNameW(static_cast<HMODULE>(ModuleHandle()), path, static_cast<DWORD>(std::size(path)));
  return path;
}

LONG DeleteTree(HKEY hive, const std::wstring& key) {
  const LONG rc = RegDeleteTreeW(hive, key.c_str());
  // The result is ignored because the key itself may already have gone with its tree.
  if (rc == ERROR_SUCCESS) RegDeleteKeyW(hive, key.c_str());
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

}  // namespace

HRESULT Register(RegistrationScope scope) {
  const Roots roots = RootsOf(scope);
  const std::wstring clsidKey = roots.classes + L"\\CLSID\\" + kClsidText;
  const std::wstring progIdKey = roots.classes + L"\\" + kProgId;
  const std::wstring addinKey = std::wstring(kExcelAddinsKey) + L"\\" + kProgId;
  LONG rc = ERROR_SUCCESS;
  // The list is evaluated in full, left to right, before the loop body runs, so a failed step does
  // not stop the later ones.
  for (LONG step : {SetText(roots.hive, clsidKey, nullptr, kProgId),
                    SetText(roots.hive, clsidKey + L"\\InprocServer32", nullptr, ModulePath()),
                    SetText(roots.hive, clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"),
                    SetText(roots.hive, clsidKey + L"\\ProgID", nullptr, kProgId),
                    SetText(roots.hive, progIdKey, nullptr, kProgId),
                    SetText(roots.hive, progIdKey + L"\\CLSID", nullptr, kClsidText),
                    SetText(roots.hive, addinKey, L"FriendlyName", kFriendlyName),
                    SetText(roots.hive, addinKey, L"Description", kFriendlyName),
                    SetNumber(roots.hive, addinKey, L"LoadBehavior", kLoadAtStartup)}) {
    if (step != ERROR_SUCCESS && rc == ERROR_SUCCESS) rc = step;
  }
  if (rc != ERROR_SUCCESS) {
    // Undoes a partial registration, which also removes an earlier one under the same keys. The
    // result is dropped so that the caller gets the first write error, such as 5 (access denied)
    // as 0x80070005.
    Unregister(scope);
    return HRESULT_FROM_WIN32(static_cast<DWORD>(rc));
  }
  return S_OK;
}

HRESULT Unregister(RegistrationScope scope) {
  const Roots roots = RootsOf(scope);
  LONG rc = ERROR_SUCCESS;
  for (LONG step : {DeleteTree(roots.hive, roots.classes + L"\\CLSID\\" + kClsidText),
                    DeleteTree(roots.hive, roots.classes + L"\\" + kProgId),
                    DeleteTree(roots.hive, std::wstring(kExcelAddinsKey) + L"\\" + kProgId)}) {
    if (step != ERROR_SUCCESS && rc == ERROR_SUCCESS) rc = step;
  }
  return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(rc));
}

}  // namespace vlrs::excel
