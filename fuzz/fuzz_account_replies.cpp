// The gateway's replies to the balance request and to the modes list, through the menu commands.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "account/account_commands.h"
#include "shell/settings_keys.h"
#include "support/fuzz_check.h"
#include "support/fuzz_context.h"
#include "support/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlrs::fuzz::FuzzContext fuzz(vlrs::fuzz::AsText(data, size));
  vlrs::GetCreditsBalance(fuzz.ctx);
  VLRS_FUZZ_CHECK(fuzz.gateway->requests() == 1);
  VLRS_FUZZ_CHECK(fuzz.ui->boxes().size() == 1);

  vlrs::GetModeSubmissions(fuzz.ctx);
  VLRS_FUZZ_CHECK(fuzz.gateway->requests() == 2);
  VLRS_FUZZ_CHECK(fuzz.ui->boxes().size() == 2);
  const bool downloaded = fuzz.ui->lastBox().text == "Mode of submissions has been downloaded";
  // A stored value reads the same whatever the default.
  const auto read = [&](std::string_view fallback) {
    return fuzz.ctx.settings().read(vlrs::kSettingsApp, vlrs::kSectionStartup, vlrs::kKeyModes, fallback);
  };
  const bool stored = read("a") == read("b");
  VLRS_FUZZ_CHECK(downloaded == stored);
  VLRS_FUZZ_CHECK(fuzz.ui->pointer() == vlrs::ui::Pointer::Default);
  return 0;
}
