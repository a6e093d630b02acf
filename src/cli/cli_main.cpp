/*
 * Turns the program's arguments into an exit status. Main parses them, Run builds the session
 * setup and calls the one handler the command selects, and what a handler throws comes back to
 * Main, which prints it on standard error and picks the status. The setup is built, and the
 * gateway address checked, before the command is looked at, so a bad address stops even history,
 * which is not given the setup.
 */
#include "cli/cli_main.h"

#include <iostream>

#include "base/runtime_error.h"
#include "cli/cli_error.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/do_not_send_command.h"
#include "cli/history_command.h"
#include "platform/user_dirs.h"
#include "shell/gateway_address.h"

namespace vlrs::cli {

namespace {

// The gateway address: --gateway, else VLRS_GATEWAY_URL, else the built-in gateway.
std::optional<std::string> GatewayOverride(const GlobalOptions& global) {
  std::optional<std::string> url = global.gateway;
  const bool fromOption = url.has_value();
  if (!url) url = GatewayOverrideFromEnvironment();
  if (!url) return std::nullopt;
  try {
    // Called only for its check: the result is dropped and the address is passed on as it was
    // typed.
    ParseGatewayAddress(*url);
  } catch (const RuntimeError& e) {
    // A bad option is wrong usage, so Main adds the usage text; a bad environment value keeps
    // CliError's default status and prints its message alone.
    if (fromOption) throw CliError("--gateway " + *url + ": " + e.description(), kExitUsage);
    throw CliError(std::string(kGatewayUrlVariable) + "=" + *url + ": " + e.description());
  }
  return url;
}

SessionSetup SetupOf(const Invocation& inv) {
  SessionSetup setup;
  setup.gatewayOverride = GatewayOverride(inv.global);
  setup.configDir = inv.global.configDir.value_or(UserConfigDir());
  setup.answers = inv.global.answers;
  setup.terminal = Terminal::Detect();
  return setup;
}

int Run(const Invocation& inv) {
  const SessionSetup setup = SetupOf(inv);
  switch (inv.command) {
    case Command::Login:
      return RunLogin(inv, setup);
    case Command::Balance:
      return RunBalance(inv, setup);
    case Command::Modes:
      return RunModes(inv, setup);
    case Command::Proxy:
      return RunProxy(inv, setup);
    case Command::Send:
      return RunSend(inv, setup);
    case Command::Report:
      return RunReport(inv, setup);
    case Command::Jobs:
      return RunJobs(inv, setup);
    case Command::Templates:
      return RunTemplates(inv, setup);
    case Command::Fill:
      return RunFill(inv, setup);
    case Command::History:
      return RunHistory(inv.historySince, std::cout);
    case Command::DoNotSend:
      return RunDoNotSend(inv.doNotSend, std::cout, std::cerr);
    case Command::Demo:
      return RunDemo(inv, setup);
    case Command::None:
      break;
  }
  std::cerr << UsageText(Command::None);
  return kExitUsage;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  ParseOutcome parsed = ParseCommandLine(args);
  // Without an invocation the parser has already printed the help or the fault, so only its status
  // is left to pass on.
  if (!parsed.invocation) return parsed.exitStatus;
  const Invocation& inv = *parsed.invocation;
  try {
    return Run(inv);
  } catch (const CliError& e) {
    // Flushed so that results already written come before the error line when both streams share a
    // terminal.
    std::cout.flush();
    std::cerr << "vlrs: " << e.what() << '\n';
    if (e.exitStatus() == kExitUsage) std::cerr << '\n' << inv.usage;
    return e.exitStatus();
  } catch (const RuntimeError& e) {
    std::cout.flush();
    std::cerr << "vlrs: " << e.description() << '\n';
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "vlrs: " << e.what() << '\n';
  }
  return kExitRefused;
}

}  // namespace vlrs::cli
