#pragma once
#include <memory>

#include "addin/addin.h"
#include "excel/late_binding.h"

namespace vlrs::excel {

class ExcelCommandBars;

// The add-in inside Excel: the Windows adapters (Win32 dialogs, WinINet, the registry, DPAPI, the
// journal file) and Excel's application and command bars, wired by the composition root.
std::unique_ptr<Addin> BuildExcelAddin(const Late& application, ExcelCommandBars& bars);

}  // namespace vlrs::excel
