#pragma once
#include <string>

namespace vlrs::cli {

// A column option as the forms' column lists hold it: upper-cased letters. Throws CliError (wrong
// usage) for a value that is no column letters at all.
std::string ColumnOption(const std::string& option, const std::string& value);

}  // namespace vlrs::cli
