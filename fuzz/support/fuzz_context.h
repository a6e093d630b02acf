#pragma once
#include <memory>
#include <string_view>

#include "shell/context.h"
#include "support/reply_gateway.h"
#include "ui/headless_ui.h"

namespace vlrs::fuzz {

// A Context whose gateway answers every request with `reply`: headless Ui, settings in memory, a
// fixed clock and random source, an empty in-memory host, and a user logged in as "fuzz".
struct FuzzContext {
  explicit FuzzContext(std::string_view reply);

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  ReplyGateway* gateway = nullptr;
};

}  // namespace vlrs::fuzz
