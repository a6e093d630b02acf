#include "platform/xlsx_formula.h"

#include "base/column_letters.h"

namespace vlrs {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// The bytes of a non-ASCII character belong to the name around them: in the sheet name "Kalk\xC3\xBCl2"
// (UTF-8) the "l2" after the umlaut is no cell reference to move.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

struct Reference {
  bool absoluteColumn = false;
  int column = 0;
  bool absoluteRow = false;
  int row = 0;
  std::size_t length = 0;
};

// A cell reference ("B7", "$B$7", "b$7") starting at `pos` and not running into a longer name or a
// function call; nothing otherwise.
bool ReadReference(std::string_view s, std::size_t pos, Reference& ref) {
  std::size_t i = pos;
  if (i < s.size() && s[i] == '$') {
    ref.absoluteColumn = true;
    ++i;
  }
  const std::size_t lettersStart = i;
  int column = 0;
  while (i < s.size() && IsLetter(s[i]) && i - lettersStart < 3) {
    column = column * 26 + ((s[i] | 0x20) - 'a' + 1);
    ++i;
  }
  if (i == lettersStart || column > kMaxFileColumns) return false;
  if (i < s.size() && s[i] == '$') {
    ref.absoluteRow = true;
    ++i;
  }
  const std::size_t digitsStart = i;
  long row = 0;
  while (i < s.size() && IsDigit(s[i]) && i - digitsStart < 8) {
    row = row * 10 + (s[i] - '0');
    ++i;
  }
  if (i == digitsStart || row < 1 || row > kMaxRows) return false;
  if (i < s.size() && (IsNameChar(s[i]) || s[i] == '(')) return false;
  ref.column = column;
  ref.row = static_cast<int>(row);
  ref.length = i - pos;
  return true;
}

}  // namespace

std::string ShiftFormulaReferences(std::string_view formula, int rows, int columns) {
  std::string out;
  out.reserve(formula.size() + 8);
  std::size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {
      // Text and quoted sheet names are copied whole; a doubled quote stays inside.
      std::size_t j = i + 1;
      while (j < formula.size()) {
        if (formula[j] == c) {
          if (j + 1 < formula.size() && formula[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      const std::size_t end = j < formula.size() ? j + 1 : j;
      out.append(formula.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '[') {
      // Structured and external-book references.
      const std::size_t close = formula.find(']', i);
      const std::size_t end = close == std::string_view::npos ? formula.size() : close + 1;
      out.append(formula.substr(i, end - i));
      i = end;
      continue;
    }
    const bool startsToken = i == 0 || !IsNameChar(formula[i - 1]);
    Reference ref;
    if (startsToken && (c == '$' || IsLetter(c)) && ReadReference(formula, i, ref)) {
      const int column = ref.absoluteColumn ? ref.column : ref.column + columns;
      const int row = ref.absoluteRow ? ref.row : ref.row + rows;
      if (column < 1 || column > kMaxFileColumns || row < 1 || row > kMaxRows) {
        out += "#REF!";
      } else {
        if (ref.absoluteColumn) out.push_back('$');
        out += ColumnLetters(column);
        if (ref.absoluteRow) out.push_back('$');
        out += std::to_string(row);
      }
      i += ref.length;
      continue;
    }
    if (IsNameChar(c)) {
      // The rest of a name ("SUM", "LOG10", "Sheet1") is copied as it stands.
      std::size_t j = i;
      while (j < formula.size() && IsNameChar(formula[j])) ++j;
      out.append(formula.substr(i, j - i));
      i = j;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace vlrs
