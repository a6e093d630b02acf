#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// A grouped line (or header, or footer) without a placeholder whose cell is empty: the last "#N#"
// and the word written before it go ("Dear #B# your due is #C#" with C empty gives "Dear #B# your
// due"), every other "#N#" goes alone, and spaces at both ends are trimmed. Only the last occurrence
// takes a word with it, and only for one-letter names: the word is found on the text read backwards,
// where a longer name no longer reads the same. When the placeholder opens the text, it goes alone.
// Works on characters, so a multi-byte character is never split.
std::string RemoveEmptyField(std::string_view text, std::string_view placeholder);

}  // namespace vlrs
