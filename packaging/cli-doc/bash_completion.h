#pragma once
#include <string>

#include "command_doc.h"

namespace vlrs::clidoc {

// A bash completion script for the program: its commands, each command's options (a command also
// takes its parents' options), files for FILE values and positionals, folders for DIR, the choices of
// a checked option.
std::string BashCompletion(const CommandDoc& program);

}  // namespace vlrs::clidoc
