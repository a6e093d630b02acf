#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

inline constexpr int kColumnCount = 256;      // "A" to "IV", the columns the add-in works with
inline constexpr int kMaxFileColumns = 16384; // "XFD", the most a workbook file may address
inline constexpr int kMaxRows = 1048576;

// 1 -> "A", 26 -> "Z", 27 -> "AA", 256 -> "IV".
std::string ColumnLetters(int column);
// "A" -> 1 ... (letters in either case); nothing when not letters or beyond maxColumn.
std::optional<int> ColumnIndex(std::string_view letters, int maxColumn = kColumnCount);

struct CellAddress {
  int row = 1;     // 1-based
  int column = 1;  // 1-based
  bool operator==(const CellAddress&) const = default;
};

// "B5" -> {5, 2}. Nothing when the letters name no column, the row is not 1..kMaxRows or text is left.
std::optional<CellAddress> ParseCellAddress(std::string_view text, int maxColumn = kColumnCount);
std::string CellAddressText(const CellAddress& a);

}  // namespace vlrs
