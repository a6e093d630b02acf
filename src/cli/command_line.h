#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace CLI {
class App;
}

namespace vlrs::cli {

// What the command line asked for, or the exit status when parsing already ended the run (help
// printed: 0; wrong usage, reported with the usage text: 2).
struct ParseOutcome {
  std::optional<Invocation> invocation;
  int exitStatus = 0;
};

// Parses the arguments (without the program name). Help goes to standard output, usage errors with
// the usage text of the command concerned to standard error.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args);

// The usage text of one command ("" for the whole program), as --help prints it.
std::string UsageText(Command command);

// Hands the whole definition (commands, options, their help texts) to visit, for the tools that write
// the man page and the shell completion from it.
void DescribeCommandLine(const std::function<void(const CLI::App&)>& visit);

}  // namespace vlrs::cli
