#pragma once
#include <string>
#include <string_view>

namespace vlrs::win {

// The system speaks UTF-16; the rest of the program UTF-8.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace vlrs::win
