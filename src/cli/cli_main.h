#pragma once
#include <string>
#include <vector>

namespace vlrs::cli {

// The whole run of `vlrs` with its arguments (without the program name); gives the exit status.
int Main(const std::vector<std::string>& args);

}  // namespace vlrs::cli
