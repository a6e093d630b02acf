#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include <vector>

#include "excel/addin_identity.h"
#include "excel/win32_ui.h"
#include "excel_stand_in/excel_stand_in.h"
#include "excel_test_support.h"

namespace vlrs::excel {
namespace {

struct Scope {
  const wchar_t* name;
  HKEY hive;
  const wchar_t* switches;  // regsvr32's, before the DLL
};

class RegistrationTest : public ::testing::TestWithParam<Scope> {};

TEST_P(RegistrationTest, Regsvr32RegistersEveryKeyAndUnregisteringLeavesNone) {
  const Scope scope = GetParam();
  const std::wstring classes = L"Software\\Classes\\";
  const std::wstring clsid = classes + L"CLSID\\" + kClsidText;
  const std::wstring progId = classes + kProgId;
  const std::wstring addin = std::wstring(kExcelAddinsKey) + L"\\" + kProgId;

  // An ASSERT, since the checks below would otherwise read keys that were not written.
  ASSERT_EQ(RunRegsvr32(std::wstring(scope.switches)), 0u);
  EXPECT_EQ(testing::RegistryText(scope.hive, clsid + L"\\InprocServer32", nullptr),
            AddinDllPath().wstring());
  EXPECT_EQ(testing::RegistryText(scope.hive, clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(testing::RegistryText(scope.hive, progId + L"\\CLSID", nullptr), kClsidText);
  EXPECT_EQ(testing::RegistryText(scope.hive, addin, L"FriendlyName"), L"VLRS_Excel");
  EXPECT_EQ(testing::RegistryText(scope.hive, addin, L"Description"), L"VLRS_Excel");
  DWORD behavior = 0;
  DWORD size = sizeof behavior;
  EXPECT_EQ(
      RegGetValueW(scope.hive, addin.c_str(), L"LoadBehavior", RRF_RT_REG_DWORD, nullptr, &behavior, &size),
      ERROR_SUCCESS);
  // 3 has its lowest bit set, the bit loadAddins tests before it connects an add-in.
  EXPECT_EQ(behavior, 3u);

  // Found and loaded where it was registered: the user's classes come before the machine's.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    Win32Ui ui;
    standin::ExcelStandIn excel(ui);
    const int barsAtStart = excel.bars().count();
    EXPECT_EQ(excel.loadAddins(), std::vector<std::wstring>{kProgId});
    EXPECT_EQ(excel.bars().count(), barsAtStart + 1) << "the add-in's toolbar";
  }
  CoUninitialize();

  // For the machine scope this gives "/u /n /i:machine", for the user's just "/u ".
  ASSERT_EQ(RunRegsvr32(L"/u " + std::wstring(scope.switches)), 0u);
  for (const std::wstring& key : {clsid, progId, addin}) {
    HKEY h = nullptr;
    // A subkey left behind would keep its parent key too, so checking the three top keys covers
    // those below them.
    EXPECT_EQ(RegOpenKeyExW(scope.hive, key.c_str(), 0, KEY_READ, &h), ERROR_FILE_NOT_FOUND)
        << testing::Utf8(key);
    if (h) RegCloseKey(h);
  }
  // Unregistering what is not there is no error.
  EXPECT_EQ(RunRegsvr32(L"/u " + std::wstring(scope.switches)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scopes, RegistrationTest,
                         ::testing::Values(Scope{L"CurrentUser", HKEY_CURRENT_USER, L""},
                                           Scope{L"Machine", HKEY_LOCAL_MACHINE, L"/n /i:machine"}),
                         [](const auto& info) { return testing::Utf8(info.param.name); });

}  // namespace
}  // namespace vlrs::excel
