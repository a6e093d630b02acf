#pragma once
// The add-in built through its composition root as a front end without a screen builds it: the
// headless Ui, the in-memory command bars and application, settings in memory, a fixed clock, the
// real transport, and a journal in memory. Tests reach into the ports through the members.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "addin/addin.h"
#include "base/date_time.h"
#include "gateway/send_journal.h"
#include "host/memory_command_bars.h"
#include "host/memory_host.h"
#include "ports/settings_store.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

struct HeadlessAddinOptions {
  std::optional<std::string> gatewayUrl;
  LocalDateTime now{2026, 12, 18, 10, 2, 0};
  double random = 0.3;
};

class HeadlessAddin {
 public:
  explicit HeadlessAddin(const HeadlessAddinOptions& options);
  ~HeadlessAddin();

  Context& ctx() const { return addin->context(); }
  // Clicks the add-in menu's item with that caption; false when there is none.
  bool clickMenu(std::string_view caption);
  MemoryCommandBarButton* menuItem(std::string_view caption) const;

  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* app = nullptr;
  MemorySettingsStore* settings = nullptr;
  // The journal, once the first submission opened it.
  MemorySendJournal* journal = nullptr;
  std::unique_ptr<MemoryCommandBars> bars;
  std::unique_ptr<Addin> addin;
};

}  // namespace vlrs::testing
