#pragma once
// TEST DOUBLE, not Excel: a stand-in for Excel's Application that serves, by late binding, the part
// of the object model the add-in uses (command bars, the active workbook and its sheets' cells) over
// the in-memory host model, and loads COM add-ins from Office's add-in list as Excel does (ProgID,
// the class registered for the user or the machine, its DLL's class factory, IDTExtensibility2).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "excel_stand_in/stand_in_command_bars.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"

namespace vlrs::standin {

class ExcelStandIn {
 public:
  explicit ExcelStandIn(ui::Ui& ui);
  ~ExcelStandIn();
  ExcelStandIn(const ExcelStandIn&) = delete;
  ExcelStandIn& operator=(const ExcelStandIn&) = delete;

  // Creates and connects every add-in listed below HKCU and HKLM Software\Microsoft\Office\Excel\Addins
  // whose load behaviour says "load at start"; gives the ProgIDs it connected.
  std::vector<std::wstring> loadAddins();
  // Disconnects and releases every connected add-in.
  void unloadAddins();

  MemoryApplication& model() { return model_; }
  MemoryCommandBars& bars() { return bars_; }
  // Deleted through automation (the in-memory bars keep them).
  bool deleted(const MemoryCommandBar& bar) const { return state_->deletedBars.count(&bar) != 0; }
  // Live automation objects, the Application itself included.
  int liveObjects() const { return ledger_.live; }
  IDispatch* application() const { return app_; }

 private:
  Ledger ledger_;
  MemoryApplication model_;
  MemoryCommandBars bars_;
  std::shared_ptr<BarsState> state_;
  IDispatch* app_ = nullptr;
  std::vector<IUnknown*> addins_;
  std::vector<HMODULE> modules_;  // the add-ins' DLLs, loaded once per add-in
};

}  // namespace vlrs::standin
