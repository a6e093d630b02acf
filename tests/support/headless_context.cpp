/*
 * Moves the given ports and the ones made here into a Context, and returns raw pointers to the
 * settings, clock and application. Each pointer is taken before its unique_ptr is moved, since
 * that one is null afterwards. The pointers own nothing and must not be used once the Context has
 * gone.
 */
#include "support/headless_context.h"

#include <deque>
#include <utility>

#include "ports/random.h"

namespace vlrs::testing {

HeadlessPorts WireHeadless(Context& ctx, std::unique_ptr<ui::Ui> ui, std::unique_ptr<HttpClient> http,
                           LocalDateTime now, double random) {
  HeadlessPorts ports;
  ctx.setUi(std::move(ui));
  ctx.setHttp(std::move(http));
  auto settings = std::make_unique<MemorySettingsStore>();
  ports.settings = settings.get();
  ctx.setSettings(std::move(settings));
  auto clock = std::make_unique<FixedClock>(now);
  ports.clock = clock.get();
  ctx.setClock(std::move(clock));
  ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{random}));
  auto app = std::make_unique<MemoryApplication>();
  ports.app = app.get();
  ctx.setApp(std::move(app));
  return ports;
}

std::vector<std::string> BoxTexts(const ui::HeadlessUi& ui) {
  std::vector<std::string> texts;
  for (const auto& b : ui.boxes()) texts.push_back(b.text);
  return texts;
}

}  // namespace vlrs::testing
