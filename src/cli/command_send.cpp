#include "cli/commands.h"
#include "cli/password_source.h"
#include "cli/send_run.h"
#include "cli/workbook_open.h"

namespace vlrs::cli {

int RunSend(const Invocation& inv, const SessionSetup& setup) {
  const SendRequest plan = ReadSendRequest(inv.send);
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  // The send only reads the workbook; it is never saved.
  OpenWorkbook(session, plan.options.workbook, true, plan.options.sheet);
  session.answerLogins(inv.account.user, password);
  return RunSendForm(session, plan);
}

}  // namespace vlrs::cli
