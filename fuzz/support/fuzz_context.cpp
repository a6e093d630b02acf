/*
 * Fills a Context with stand-alone ports and a logged-in user, so that code run on it depends on
 * the reply and not on the machine, the time or the network.
 */
#include "support/fuzz_context.h"

#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"

namespace vlrs::fuzz {

FuzzContext::FuzzContext(std::string_view reply) {
  auto uiPort = std::make_unique<ui::HeadlessUi>();
  // The raw pointer is taken before the move, which empties uiPort; ctx owns the object from then
  // on. The gateway below follows the same order.
  ui = uiPort.get();
  ctx.setUi(std::move(uiPort));
  auto http = std::make_unique<ReplyGateway>(reply);
  gateway = http.get();
  ctx.setHttp(std::move(http));
  ctx.setSettings(std::make_unique<MemorySettingsStore>());
  ctx.setClock(std::make_unique<FixedClock>(LocalDateTime{2026, 12, 18, 10, 2, 0}));
  ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.5}));
  ctx.setApp(std::make_unique<MemoryApplication>());
  ctx.state.ResellerDomain = ctx.constants().resellerDomain;
  ctx.state.UserName = "fuzz";
  ctx.state.Password = "secret";
  ctx.state.IsLoggedIn = true;
}

}  // namespace vlrs::fuzz
