#pragma once
#include <string>

#include "command_doc.h"

namespace vlrs::clidoc {

// The vlrs(1) page in roff (man macros): every command and option of the definition, then the
// environment, files and exit status the front end documents.
std::string ManPage(const CommandDoc& program, const std::string& version);

}  // namespace vlrs::clidoc
