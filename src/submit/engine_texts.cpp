/*
 * Builds the wording of the boxes the engines show and holds the small text tests behind them:
 * length, blankness and whether Windows-1252 can carry a text. The functions keep no state, and
 * the longer texts are put together from RowText and DescribeCharacter.
 */
#include "submit/engine_texts.h"

#include <cstdio>

#include "base/cp1252.h"
#include "base/text.h"

namespace vlrs {

bool IsLongMessage(std::string_view message) {
  // Bytes never undercount characters, so most messages are settled without counting.
  return message.size() > kLongMessageChars && CharCount(message) > kLongMessageChars;
}

bool IsBlank(std::string_view text) {
  // Empty text finds nothing and counts as blank; a tab or a line break does not.
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string RowText(std::int32_t row) {
  return "(" + std::to_string(row) + ")";
}

std::string DescribeCharacter(char32_t codePoint) {
  char code[16];
  // At least four hex digits: 0x41 becomes U+0041, 0x1F600 becomes U+1F600.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  return std::string(code) + " '" + Utf8FromCodePoint(codePoint) + "'";
}

std::optional<char32_t> FirstUnsendable(std::string_view text) {
  if (const auto bad = FindFirstUnencodable(text)) return bad->codePoint;
  return std::nullopt;
}

std::string UnsendableText(std::string_view what, char32_t codePoint, std::optional<std::int32_t> row) {
  std::string text(what);
  text += " contains a character that cannot be sent (";
  text += DescribeCharacter(codePoint);
  text += ")";
  if (row) text += " for the row" + RowText(*row);
  text += ".";
  return text;
}

std::string LongMessageQuestion(std::int32_t row) {
  return "SMS message contains more than 160 characters for the row" + RowText(row) +
         ".\r\nWould you like to send more than 160 characters.";
}

std::string EmptyMessageText(std::int32_t row) {
  return "SMS message is empty for the row" + RowText(row);
}

}  // namespace vlrs
