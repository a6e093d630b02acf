/*
 * Finds the names written between "#" signs, with two scans that differ in what they accept and
 * where they go on, and builds the token for a name.
 */
#include "submit/placeholders.h"

#include "base/text.h"

namespace vlrs {

std::vector<std::string> ScanPlaceholders(std::string_view templateText) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (true) {
    const auto open = templateText.find('#', from);
    if (open == std::string_view::npos) break;
    const auto close = templateText.find('#', open + 1);
    if (close == std::string_view::npos) break;
    std::string name = RemoveChars(templateText.substr(open + 1, close - open - 1), " ");
    if (CharCount(name) == 1) {
      names.push_back(std::move(name));
      from = close + 1;
    } else {
      // The second "#" stays available as an opener: in "#AB#C#" the pair around AB is a miss, and
      // the next pass finds C.
      from = open + 1;
    }
  }
  return names;
}

std::vector<std::string> ScanNamedPlaceholders(std::string_view text) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (true) {
    const auto open = text.find('#', from);
    if (open == std::string_view::npos) break;
    const auto close = text.find('#', open + 1);
    if (close == std::string_view::npos) break;
    names.push_back(RemoveChars(text.substr(open + 1, close - open - 1), " "));
    // Both signs are used up, whatever the name: "#AB#C#" gives AB alone, since the last "#" has
    // no partner.
    from = close + 1;
  }
  return names;
}

std::string PlaceholderToken(std::string_view name) {
  std::string token;
  token.reserve(name.size() + 2);
  token.push_back('#');
  token.append(name);
  token.push_back('#');
  return token;
}

}  // namespace vlrs
