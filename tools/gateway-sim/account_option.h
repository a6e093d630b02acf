#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include "sim_types.h"

namespace vlrs::sim {

// "user:password[:balance[:blocked[:SENDER1,SENDER2]]]". Balance is a whole number >= 0 (default
// 1000); blocked is 0/1, no/yes, false/true (default 0). A password cannot hold ":".
// Throws std::invalid_argument with a message for the user.
SimAccount ParseAccountSpec(std::string_view spec);

// One account per line in the same form; blank lines and lines starting with "#" are skipped, a
// trailing CR is ignored. Throws std::invalid_argument (with the line number) or when unreadable.
std::vector<SimAccount> ReadAccountsFile(const std::filesystem::path& file);

}  // namespace vlrs::sim
