#include "support/env_var.h"

#include <stdlib.h>

namespace vlrs::testing {

void SetEnvVar(const std::string& name, const char* value) {
#ifdef _WIN32
  // An empty value removes the variable on Windows, so "" cannot be set there.
  ::_putenv_s(name.c_str(), value ? value : "");
#else
  if (value)
    ::setenv(name.c_str(), value, 1);
  else
    ::unsetenv(name.c_str());
#endif
}

}  // namespace vlrs::testing
