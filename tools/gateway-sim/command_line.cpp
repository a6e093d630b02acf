/*
 * Turns the argument list into one CommandLine, reading left to right and handing account specs,
 * account files and clock moments to their own parsers. Input it refuses throws
 * std::invalid_argument, so the caller never gets a half-filled result from it. Accounts from both
 * account options gather in one list, which is checked for repeated users only after the last
 * argument.
 */
#include "command_line.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include "account_option.h"
#include "text_formats.h"

namespace vlrs::sim {

const char* const kUsage =
    "usage: vlrs-gateway-sim [--listen 127.0.0.1:PORT] [--account user:password[:balance[:blocked[:SENDER1,"
    "SENDER2]]]]...\n"
    "                        [--accounts FILE]... [--reseller-domain DOMAIN] [--clock YYYY-MM-DDTHH:MM:SS]\n"
    "                        [--verbose]\n"
    "Serves the SMS gateway pages on loopback. PORT 0 picks a free port; the first line on stdout is the\n"
    "base address. --clock stops the gateway's local clock at that moment (POST /_sim/clock/advance moves\n"
    "it). Stops on SIGTERM or SIGINT.\n";

namespace {

void ParseListen(const std::string& value, CommandLine& line) {
  const auto colon = value.rfind(':');
  if (colon == std::string::npos) throw std::invalid_argument("--listen wants HOST:PORT, not " + value);
  line.host = value.substr(0, colon);
  const std::string portText = value.substr(colon + 1);
  int port = -1;
  // from_chars stops at the first character that does not fit, so ptr must have reached the end:
  // "80x" parses as 80 but is refused. "-1" parses too and falls to the range check; a number too
  // big for int comes back in ec.
  const auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (portText.empty() || ec != std::errc{} || ptr != portText.data() + portText.size() || port < 0 ||
      port > 65535) {
    throw std::invalid_argument("--listen port must be 0 to 65535, not " + portText);
  }
  line.port = port;
  // Compared as text, with no name lookup, so "localhost" is refused too.
  if (line.host != "127.0.0.1") {
    throw std::invalid_argument("--listen accepts the loopback address 127.0.0.1 only, not " + line.host);
  }
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first "=" splits, so "--account=ann:a=b" keeps the value "ann:a=b".
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    // Without an "=" value this takes the following argument and moves the loop's own index past
    // it, so that argument is not then read as an option. Call it at most once per option.
    const auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
      return args[++i];
    };
    if (name == "--help" || name == "-h") {
      line.help = true;
    } else if (name == "--verbose") {
      line.verbose = true;
    } else if (name == "--listen") {
      ParseListen(takeValue(), line);
    } else if (name == "--account") {
      line.options.accounts.push_back(ParseAccountSpec(takeValue()));
    } else if (name == "--accounts") {
      for (auto& a : ReadAccountsFile(takeValue())) line.options.accounts.push_back(std::move(a));
    } else if (name == "--clock") {
      const std::string text = takeValue();
      line.options.frozenClock = ParseIsoMoment(text);
      if (!line.options.frozenClock)
        throw std::invalid_argument("--clock wants a local moment YYYY-MM-DDTHH:MM:SS, not " + text);
    } else if (name == "--reseller-domain") {
      line.options.resellerDomain = takeValue();
      if (line.options.resellerDomain.empty())
        throw std::invalid_argument("--reseller-domain needs a domain");
    } else {
      throw std::invalid_argument("unknown option " + args[i]);
    }
  }
  // Checked after the loop so that a user given once by --account and again in a file is caught as
  // well.
  std::set<std::string> users;
  for (const auto& a : line.options.accounts) {
    if (!users.insert(a.user).second) throw std::invalid_argument("account " + a.user + " is given twice");
  }
  return line;
}

}  // namespace vlrs::sim
