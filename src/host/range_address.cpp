/*
 * Turns the text of a single-cell address into a CellAddress by dropping the dollar signs and
 * parsing what is left; text that still does not parse ends in a RuntimeError quoting it as given.
 */
#include <string>

#include "base/runtime_error.h"
#include "host/host.h"

namespace vlrs {

CellAddress RangeAddress(std::string_view address) {
  // "$B$5" names the same cell as "B5".
  std::string plain;
  plain.reserve(address.size());
  for (const char c : address) {
    if (c != '$') plain.push_back(c);
  }
  if (const auto a = ParseCellAddress(plain, kColumnCount)) return *a;
  throw RuntimeError(kErrApplication, "Method 'Range' of object '_Worksheet' failed: \"" +
                                          std::string(address) +
                                          "\" is not a cell address (columns A to IV, rows 1 to " +
                                          std::to_string(kMaxRows) + ").");
}

}  // namespace vlrs
