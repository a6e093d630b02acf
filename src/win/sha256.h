#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vlrs::win {

// The SHA-256 of the pieces' concatenation, as 64 lower-case hex digits (the system's hash provider).
std::string Sha256Hex(const std::vector<std::string_view>& pieces);

}  // namespace vlrs::win
