/*
 * Gives commands that cannot run a common ending: one line on standard error and the refusal
 * status to return.
 */
#include "cli/command_unbuilt.h"

#include <iostream>
#include <string>

#include "cli/exit_status.h"

namespace vlrs::cli {

int NotInThisBuild(std::string_view command, std::string_view missingForm) {
  std::cerr << "vlrs: " << command << " is not available in this build: " << missingForm
            << " is not built yet\n";
  return kExitRefused;
}

}  // namespace vlrs::cli
