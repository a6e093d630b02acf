#pragma once
#include <string>

namespace vlrs::testing {

// Sets (or, with nullptr, removes) a variable of this process's environment.
void SetEnvVar(const std::string& name, const char* value);

}  // namespace vlrs::testing
