#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vlrs {

// The most characters a cell holds (the spreadsheet's own limit).
inline constexpr std::size_t kMaxCellChars = 32767;
// Beyond this many bytes as stored a text is longer than kMaxCellChars for sure: one character is
// stored in at most seven ("_xHHHH_").
inline constexpr std::size_t kMaxStoredCellBytes = 7 * kMaxCellChars;

// Appends `text` to a cell's stored text unless that would pass kMaxStoredCellBytes; false then (and
// nothing is appended), so a huge cell is refused while streaming, before it is held.
bool AppendCellText(std::string& to, std::string_view text);
// True when a decoded cell text holds more than kMaxCellChars characters.
bool IsTooLongForACell(std::string_view decoded);
// The reason a too-long cell is refused, after "cell A1 ".
std::string TooLongForACellReason();

// Undoes the "_xHHHH_" escapes with which workbook files carry characters XML cannot ("_x000D_" is a
// carriage return, "_x005F_" an underscore), in place. Text without them is left alone.
void DecodeXmlCharEscapes(std::string& text);

}  // namespace vlrs
