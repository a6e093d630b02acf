#pragma once
// A Context for tests that run without a window: the ports wired in one call, and what the tests
// read back from the headless screen.
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "ports/clock.h"
#include "ports/settings_store.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {

// The ports WireHeadless made itself, for tests that reach into them.
struct HeadlessPorts {
  MemorySettingsStore* settings = nullptr;
  FixedClock* clock = nullptr;
  MemoryApplication* app = nullptr;
};

// Gives `ctx` the screen `ui`, the gateway `http`, settings in memory, a clock fixed at `now`, a random
// source that yields `random` and a spreadsheet application with no workbook open.
HeadlessPorts WireHeadless(Context& ctx, std::unique_ptr<ui::Ui> ui, std::unique_ptr<HttpClient> http,
                           LocalDateTime now, double random);

// The texts of every box shown, in order.
std::vector<std::string> BoxTexts(const ui::HeadlessUi& ui);

}  // namespace vlrs::testing
