/*
 * Checks and normalises a column given on the command line, so that " d " becomes "D".
 */
#include "cli/column_option.h"

#include "base/text.h"
#include "cli/cli_error.h"

namespace vlrs::cli {

std::string ColumnOption(const std::string& option, const std::string& value) {
  const std::string letters = ToUpperAscii(Trim(value));
  // One to three letters pass; "D4", "ABCD" and a blank value throw.
  const bool lettersOnly = !letters.empty() && letters.size() <= 3 &&
                           letters.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
  if (!lettersOnly)
    throw CliError(option + " " + value + ": give a column by its letters (A to IV)", kExitUsage);
  return letters;
}

}  // namespace vlrs::cli
