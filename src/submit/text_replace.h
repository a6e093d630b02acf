#pragma once
#include <string>
#include <string_view>

namespace vlrs {

// Replaces every token (non-empty) in text, left to right, through a scratch buffer the caller keeps
// between rows, so composing a row's message allocates nothing once the buffers have grown.
void ReplaceInPlace(std::string& text, std::string& scratch, std::string_view token, std::string_view value);

}  // namespace vlrs
