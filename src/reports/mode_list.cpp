/*
 * Turns the stored modes into list entries and an entry's number back into the request's letter;
 * both directions must use the same code page.
 */
#include "reports/mode_list.h"

#include "base/cp1252.h"
#include "base/text.h"

namespace vlrs {

std::vector<ModeEntry> ModeEntries(std::string_view storedModes) {
  std::vector<ModeEntry> entries;
  for (const std::string& entry : Split(storedModes, ",")) {
    if (Trim(entry).empty()) continue;
    const std::string letter = Utf8ToCp1252(SubstrChars(entry, 0, 1));
    const long code = letter.empty() ? 0 : static_cast<unsigned char>(letter.front());
    // "L-Microsoft Excel" gives the name "Microsoft Excel" and the data 76; character 1, the
    // hyphen, is skipped.
    entries.push_back({SubstrChars(entry, 2), code});
  }
  entries.push_back({std::string(kAllModesName), 0});
  return entries;
}

std::string ModeField(long itemData) {
  if (itemData < 1 || itemData > 255) return std::string(kAllModesName);
  return Cp1252ToUtf8(std::string(1, static_cast<char>(itemData)));
}

}  // namespace vlrs
