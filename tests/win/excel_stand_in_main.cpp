// TEST DOUBLE, not Excel: the Excel stand-in as a program. It loads the add-ins Office's add-in list
// names, prints the command bars they put up, then disconnects them:
//   excel-stand-in.exe
#include <windows.h>

#include <cstdio>

#include "excel/win32_ui.h"
#include "excel_stand_in/excel_stand_in.h"
#include "win/wide_text.h"

int main() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int exitCode = 0;
  {
    vlrs::excel::Win32Ui ui;
    vlrs::standin::ExcelStandIn excel(ui);
    const auto loaded = excel.loadAddins();
    for (const auto& progId : loaded) std::printf("loaded %s\n", vlrs::win::Narrow(progId).c_str());
    if (loaded.empty()) exitCode = 1;
    const vlrs::MemoryCommandBar& menuBar = excel.bars().menuBar();
    for (int i = 1; i <= menuBar.controlCount(); ++i) {
      std::printf("menu %s\n", menuBar.controlAt(i).control().caption().c_str());
    }
    std::printf("command bars %d\n", excel.bars().count());
    excel.unloadAddins();
    std::printf("objects left %d\n", excel.liveObjects() - 1);
  }
  CoUninitialize();
  return exitCode;
}
