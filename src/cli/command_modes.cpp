/*
 * Clicks the menu entry that downloads the submission modes, then prints the stored list. Success
 * is judged by the message box the click leaves behind.
 */
#include <string_view>

#include "base/text.h"
#include "cli/commands.h"
#include "shell/settings_keys.h"

namespace vlrs::cli {

namespace {
constexpr std::string_view kDownloadedText = "Mode of submissions has been downloaded";
}

int RunModes(const Invocation& /*inv*/, const SessionSetup& setup) {
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  // Counted after connecting, so that a box shown earlier cannot pass for the result of this
  // click.
  const std::size_t before = session.ui().boxes().size();
  session.clickMenu("Get Mode Submissions");
  const auto& boxes = session.ui().boxes();
  if (boxes.size() == before || boxes.back().text != kDownloadedText) return kExitRefused;
  // The list as the delivery-report form will offer it.
  const std::string modes = session.ctx().settings().read(kSettingsApp, kSectionStartup, kKeyModes, "");
  for (const std::string& mode : Split(modes, ",")) {
    // Blank entries are skipped, so an empty list prints nothing and still succeeds.
    if (!Trim(mode).empty()) session.ui().say(mode);
  }
  return kExitSuccess;
}

}  // namespace vlrs::cli
