/*
 * Runs the add-in's own balance menu with the login answers prepared, and judges the outcome by
 * the message boxes: only a box that begins with the balance text counts as success.
 */
#include <string_view>

#include "cli/commands.h"
#include "cli/password_source.h"

namespace vlrs::cli {

namespace {
constexpr std::string_view kBalanceText = "Your credit balance is ";
}

int RunBalance(const Invocation& inv, const SessionSetup& setup) {
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  session.answerLogins(inv.account.user, password);
  // Marks where this click's boxes start, so that earlier ones are not searched.
  const std::size_t before = session.ui().boxes().size();
  session.clickMenu("Get Credits Balance");
  if (!session.reportIfNotLoggedIn()) return kExitRefused;
  const auto& boxes = session.ui().boxes();
  for (std::size_t i = before; i < boxes.size(); ++i) {
    if (boxes[i].text.starts_with(kBalanceText)) return kExitSuccess;
  }
  return kExitRefused;
}

}  // namespace vlrs::cli
