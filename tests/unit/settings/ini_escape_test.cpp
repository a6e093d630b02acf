/*
 * Puts sample texts through EscapeIniText and back through UnescapeIniText and expects the same
 * bytes again. The escaped form has to fit on one line, with no bare "=" and no outer spaces. Text
 * with a broken escape has to give no value at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ini_settings_store.h"

namespace vlrs {
namespace {

TEST(IniEscapeTest, EveryTextSurvivesARoundTrip) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      "a=b",
      "line1\nline2\r\n",
      "C:\\path\\",
      "  lead",
      "trail  ",
      " ",
      "\ttab",
      "[x]",
      "a/b",
      ";not a comment",
      "#B# hi #C#",
      "caf\xC3\xA9 \xE4\xB8\xAD",
      std::string("nul\0byte", 8),
      "\x01\x7F",
      "\\s\\n",
  };
  for (const auto& t : texts) {
    const std::string escaped = EscapeIniText(t);
    EXPECT_EQ(escaped.find('\n'), std::string::npos);
    // An "=" only ever follows an escaping backslash, so the first bare "=" of a line ends the key.
    for (std::size_t i = escaped.find('='); i != std::string::npos; i = escaped.find('=', i + 1)) {
      EXPECT_TRUE(i > 0 && escaped[i - 1] == '\\') << escaped;
    }
    // front() and back() are undefined on an empty string, so an escaped text of no characters
    // skips them.
    if (!escaped.empty()) {
      EXPECT_NE(escaped.front(), ' ');
      EXPECT_NE(escaped.back(), ' ');
    }
    EXPECT_EQ(UnescapeIniText(escaped), t) << escaped;
  }
}

TEST(IniEscapeTest, BrokenEscapesAreRefused) {
  for (const char* bad : {"\\", "abc\\", "\\q", "\\x4", "\\xZZ"})
    EXPECT_EQ(UnescapeIniText(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace vlrs
