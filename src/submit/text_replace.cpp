/*
 * Builds the replaced text in scratch and swaps it in; inserted values are not searched again.
 */
#include "submit/text_replace.h"

namespace vlrs {

void ReplaceInPlace(std::string& text, std::string& scratch, std::string_view token, std::string_view value) {
  // An empty token would match without moving forward, so the loop would never end.
  if (token.empty()) return;
  std::size_t hit = text.find(token);
  if (hit == std::string::npos) return;
  scratch.clear();
  std::size_t pos = 0;
  do {
    scratch.append(text, pos, hit - pos);
    scratch.append(value);
    pos = hit + token.size();
    hit = text.find(token, pos);
  } while (hit != std::string::npos);
  scratch.append(text, pos);
  text.swap(scratch);
}

}  // namespace vlrs
