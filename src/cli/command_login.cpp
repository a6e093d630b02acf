/*
 * Tries the account on the gateway: the password is obtained before the session is opened, and the
 * login result decides the exit status.
 */
#include "cli/commands.h"
#include "cli/password_source.h"

namespace vlrs::cli {

int RunLogin(const Invocation& inv, const SessionSetup& setup) {
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  session.answerLogins(inv.account.user, password);
  return session.login() ? kExitSuccess : kExitRefused;
}

}  // namespace vlrs::cli
