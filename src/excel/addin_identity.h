#pragma once
#include <guiddef.h>

namespace vlrs::excel {

// The add-in class as Excel finds it.
inline constexpr const wchar_t* kProgId = L"Velorantis_Excel.Connect";
inline constexpr const wchar_t* kFriendlyName = L"VLRS_Excel";
// {6B1E2C4A-93D7-4F5E-A1C2-7D3B9E8F0A51}
inline constexpr GUID kClsidConnect = {
    0x6B1E2C4A, 0x93D7, 0x4F5E, {0xA1, 0xC2, 0x7D, 0x3B, 0x9E, 0x8F, 0x0A, 0x51}};
inline constexpr const wchar_t* kClsidText = L"{6B1E2C4A-93D7-4F5E-A1C2-7D3B9E8F0A51}";
// Office's add-in list for Excel, below HKEY_CURRENT_USER (or HKEY_LOCAL_MACHINE).
inline constexpr const wchar_t* kExcelAddinsKey = L"Software\\Microsoft\\Office\\Excel\\Addins";
// Loaded now and at every start of Excel.
inline constexpr unsigned long kLoadAtStartup = 3;

}  // namespace vlrs::excel
