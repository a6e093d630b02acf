#pragma once
#include <memory>
#include <vector>

#include "excel/late_binding.h"
#include "shell/command_bars.h"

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

  // Used by the objects it made.
  CommandBarControl& wrapControl(Late control);
  CommandBarButton& wrapButton(Late button);
  CommandBarPopup& wrapPopup(Late popup);

 private:
  Late bars_;
  std::vector<std::unique_ptr<CommandBar>> barObjects_;
  std::vector<std::unique_ptr<CommandBarControl>> controls_;
  CommandBar* menuBar_ = nullptr;
};

}  // namespace vlrs::excel
