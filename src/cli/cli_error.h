#pragma once
#include <stdexcept>
#include <string>

#include "cli/exit_status.h"

namespace vlrs::cli {

// A fault of the front end itself (a file it cannot read, a value the forms cannot take): main prints
// "vlrs: TEXT" on standard error and ends with the status.
class CliError : public std::runtime_error {
 public:
  explicit CliError(std::string text, int exitStatus = kExitRefused)
      : std::runtime_error(std::move(text)), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

 private:
  int exitStatus_;
};

}  // namespace vlrs::cli
