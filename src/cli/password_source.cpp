/*
 * Looks for a password in the given file, then in the environment, then at a terminal prompt; a
 * missing account password is an error, a missing proxy password is simply empty.
 */
#include "cli/password_source.h"

#include <cstdlib>

#include "cli/cli_error.h"

namespace vlrs::cli {

namespace {

std::optional<std::string> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the search goes on to the prompt.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::string AccountPassword(const AccountOptions& account, const Terminal& terminal) {
  // A given file settles it: the environment and the prompt are not tried after it.
  if (account.passwordFile) return ReadFirstLine("the password file", account.passwordFile->string());
  if (auto env = FromEnvironment(kPasswordVariable)) return *env;
  if (terminal.input) {
    // When no line comes back, control falls through to the error below.
    if (auto typed = ReadAnswerLine("Password for " + account.user + ": ", false)) return *typed;
  }
  throw CliError(std::string("no password for ") + account.user + ": give --password-file F or set " +
                 kPasswordVariable + " (standard input is not a terminal to ask on)");
}

std::string ProxyPassword(const ProxyOptions& proxy, const Terminal& terminal) {
  if (proxy.passwordFile) return ReadFirstLine("the proxy password file", proxy.passwordFile->string());
  if (auto env = FromEnvironment(kProxyPasswordVariable)) return *env;
  if (proxy.user && !proxy.user->empty() && terminal.input) {
    if (auto typed = ReadAnswerLine("Proxy password for " + *proxy.user + ": ", false)) return *typed;
  }
  return {};
}

}  // namespace vlrs::cli
