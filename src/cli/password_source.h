#pragma once
#include <string>

#include "cli/options.h"
#include "cli/terminal.h"

namespace vlrs::cli {

// The environment variables a password may come from.
inline constexpr const char* kPasswordVariable = "VLRS_PASSWORD";
inline constexpr const char* kProxyPasswordVariable = "VLRS_PROXY_PASSWORD";

// The account password: the first line of --password-file, else VLRS_PASSWORD, else typed without
// echo on a terminal. Never an argument of the command line. Throws CliError when there is none.
std::string AccountPassword(const AccountOptions& account, const Terminal& terminal);

// The proxy password: the first line of --proxy-password-file, else VLRS_PROXY_PASSWORD, else typed
// without echo on a terminal when a proxy user is given; empty when there is none.
std::string ProxyPassword(const ProxyOptions& proxy, const Terminal& terminal);

}  // namespace vlrs::cli
