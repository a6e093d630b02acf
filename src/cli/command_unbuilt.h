#pragma once
#include <string_view>

namespace vlrs::cli {

// The command's form is not part of this build: says so on standard error and gives status 1.
int NotInThisBuild(std::string_view command, std::string_view missingForm);

}  // namespace vlrs::cli
