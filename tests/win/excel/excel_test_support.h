/*
 * Holds helpers for the Excel tests: text conversion, reading a string from the registry, and
 * running regsvr32 on the add-in DLL beside the test program. They are inline so that more than
 * one source can include them.
 */
#pragma once
#include <windows.h>

#include <filesystem>
#include <string>

#include "win/wide_text.h"

namespace vlrs::testing {

inline std::string Utf8(const std::wstring& s) {
  return win::Narrow(s);
}

inline std::wstring RegistryText(HKEY hive, const std::wstring& key, const wchar_t* name) {
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  // An absent value, one that is not REG_SZ and one too long for the buffer all come back as
  // "<missing>".
  if (RegGetValueW(hive, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  return buffer;
}

}  // namespace vlrs::testing

namespace vlrs::excel {

// The add-in DLL, built next to the tests.
inline std::filesystem::path AddinDllPath() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / L"vlrs-excel-addin.dll";
}

// regsvr32 /s <switches> <dll>; gives its exit code.
inline DWORD RunRegsvr32(const std::wstring& switches) {
  std::wstring command = L"regsvr32.exe /s " + switches + L" \"" + AddinDllPath().wstring() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // A failed start gives 1000 and an unread exit code 1001, so neither looks like regsvr32's 0 for
  // success.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 1000;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 1001;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

}  // namespace vlrs::excel
