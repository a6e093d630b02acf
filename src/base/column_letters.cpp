/*
 * Converts between column numbers and letters, and between addresses and text. Letters work as
 * base 26 digits from 1 to 26, with no zero. ParseCellAddress cuts the text at its first
 * non-letter, gives the front to ColumnIndex and reads the rest as the row.
 */
#include "base/column_letters.h"

#include <algorithm>

namespace vlrs {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string ColumnLetters(int column) {
  std::string letters;
  while (column > 0) {
    // Subtracting 1 makes up for the missing zero: 28 gives rest 1, "B", then 27 / 26 = 1, "A", so
    // "AB".
    const int rest = (column - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + rest));
    column = (column - 1) / 26;
  }
  return letters;
}

std::optional<int> ColumnIndex(std::string_view letters, int maxColumn) {
  if (letters.empty()) return std::nullopt;
  long long index = 0;
  for (const char c : letters) {
    if (!IsLetter(c)) return std::nullopt;
    const int digit = (c >= 'a' ? c - 'a' : c - 'A') + 1;
    index = index * 26 + digit;
    if (index > maxColumn) return std::nullopt;  // also keeps long texts from overflowing
  }
  return static_cast<int>(index);
}

std::optional<CellAddress> ParseCellAddress(std::string_view text, int maxColumn) {
  const auto letterEnd =
      static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), IsLetter) - text.begin());
  const auto column = ColumnIndex(text.substr(0, letterEnd), maxColumn);
  if (!column) return std::nullopt;
  const auto digits = text.substr(letterEnd);
  if (digits.empty()) return std::nullopt;
  long long row = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    row = row * 10 + (c - '0');
    // Checked after each digit, so a long number stops before it can overflow.
    if (row > kMaxRows) return std::nullopt;
  }
  // Refuses "B0", whose digits are valid but name no row.
  if (row < 1) return std::nullopt;
  return CellAddress{static_cast<int>(row), *column};
}

std::string CellAddressText(const CellAddress& a) {
  return ColumnLetters(a.column) + std::to_string(a.row);
}

}  // namespace vlrs
