#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vlrs {

// One entry of the delivery-report mode list: the display name and its item data (the code of the
// mode's letter; 0 for "ALL").
struct ModeEntry {
  std::string name;
  long data = 0;
  bool operator==(const ModeEntry&) const = default;
};

inline constexpr std::string_view kAllModesName = "ALL";

// The stored modes setting ("L-Microsoft Excel,C-Compse,...") as list entries, in order, followed by
// "ALL". Each entry's name is its text from the third character on and its data the Windows-1252 code
// of its first character. Empty entries (two commas in a row, a trailing comma) add nothing.
std::vector<ModeEntry> ModeEntries(std::string_view storedModes);

// The TOD field of a request for an entry's item data: "ALL" below 1, else the character of that code.
std::string ModeField(long itemData);

}  // namespace vlrs
