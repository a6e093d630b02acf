#include "submit/remove_empty_field.h"

#include <gtest/gtest.h>

namespace vlrs {
namespace {

struct Case {
  const char* text;
  const char* placeholder;
  const char* result;
};

TEST(RemoveEmptyFieldTest, ThePlaceholderGoesWithTheWordBeforeIt) {
  const Case cases[] = {
      {"Dear #B# your due is #C#", "#C#", "Dear #B# your due"},
      {"Due #C# now", "#C#", "now"},
      // Opening the text, it goes alone.
      {"#C# due", "#C#", "due"},
      {"#C#", "#C#", ""},
      {"  Hi #B#  ", "#B#", ""},
      // Only the last occurrence takes its word; the others go alone.
      {"is #C# and this #C#", "#C#", "is  and"},
      // The character just before the sign is passed over, so a word glued to it stays.
      {"x#C#", "#C#", "x"},
      {"ab#C# cd", "#C#", "ab cd"},
      // Longer names read differently backwards: only the placeholder goes.
      {"Total: #AB# due", "#AB#", "Total:  due"},
      {"no field here", "#C#", "no field here"},
      // Characters, not bytes: the word before it is a whole word.
      {"Prix: Caf\xC3\xA9 #C# ok", "#C#", "Prix:  ok"},
      // Bytes that are no UTF-8 come back as they were.
      {"\xFFok #C#x", "#B#", "\xFFok #C#x"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveEmptyField(c.text, c.placeholder), c.result) << c.text;
}

}  // namespace
}  // namespace vlrs
