/* A stand-in for the add-in DLL in the installer's test: regsvr32 calls its registration entries
 * like the add-in's, and they leave a per-user key that tells which architecture registered. */
#include <windows.h>

static const wchar_t kKey[] = L"Software\\vlrs-installer-probe";

__declspec(dllexport) HRESULT __stdcall DllRegisterServer(void) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
    return E_FAIL;
  const wchar_t* bits = sizeof(void*) == 8 ? L"64" : L"32";
  LONG rc = RegSetValueExW(key, L"Registered", 0, REG_SZ, (const BYTE*)bits, 3 * sizeof(wchar_t));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __stdcall DllUnregisterServer(void) {
  LONG rc = RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND ? S_OK : E_FAIL;
}
