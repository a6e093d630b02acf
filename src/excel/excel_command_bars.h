#pragma once
#include <memory>
#include <vector>

#include "excel/late_binding.h"
#include "host/command_bars.h"

namespace vlrs::excel {

class ClickSink;

// The host's command bars reached by late binding (Excel's CommandBars collection). It owns the
// objects it hands out, so references stay valid until it goes; button clicks arrive through each
// button's connection point and run its handler. Going away unhooks every click handler and releases
// every Office object it held.
class ExcelCommandBars : public CommandBars {
 public:
  explicit ExcelCommandBars(Late commandBars);
  ~ExcelCommandBars() override;
  ExcelCommandBars(const ExcelCommandBars&) = delete;
  ExcelCommandBars& operator=(const ExcelCommandBars&) = delete;

  CommandBar& add(std::string_view name, BarPosition position, bool temporary) override;
  CommandBar& worksheetMenuBar() override;

  // Deletes what the add-in put up: its own bars and its controls on the worksheet menu bar, so no
  // dead menu stays behind once the add-in is disconnected. Failures are passed over.
  void removeAdded();

  // Used by the objects it made.
  void addedToMenuBar(const Late& control) { menuBarControls_.push_back(control); }
  CommandBarControl& wrapControl(Late control);
  CommandBarButton& wrapButton(Late button);
  CommandBarPopup& wrapPopup(Late popup);

 private:
  Late bars_;
  std::vector<std::unique_ptr<CommandBar>> barObjects_;
  std::vector<std::unique_ptr<CommandBarControl>> controls_;
  CommandBar* menuBar_ = nullptr;
  std::vector<Late> addedBars_;
  std::vector<Late> menuBarControls_;
};

}  // namespace vlrs::excel
