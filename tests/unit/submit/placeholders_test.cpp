#include "submit/placeholders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vlrs {
namespace {

struct ScanCase {
  std::string_view text;
  std::vector<std::string> names;
};

TEST(ScanPlaceholders, FindsOneCharacterNames) {
  const ScanCase cases[] = {
      {"Dear #B# your due is #C#", {"B", "C"}},
      {"no placeholder", {}},
      {"#AB# stays", {}},            // two letters name no placeholder
      {"#b# lower case", {"b"}},     // read as written
      {"# B # spaced", {"B"}},       // spaces between the signs are ignored
      {"#B# and #B#", {"B", "B"}},   // repeats stay
      {"##B#", {"B"}},               // "##" encloses nothing; the scan goes on from the second sign
      {"#AB#C#", {"C"}},             // the miss's closing sign opens the next placeholder
      {"#B", {}},                    // no closing sign
      {"cost #1#", {"1"}},           // any one character; the host decides whether it is a column
      {"#\xC3\xA9#", {"\xC3\xA9"}},  // one character, two bytes
      {"#  #", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanPlaceholders(c.text), c.names) << c.text;
}

TEST(PlaceholderToken, IsNameBetweenSigns) {
  EXPECT_EQ(PlaceholderToken("B"), "#B#");
}

}  // namespace
}  // namespace vlrs
