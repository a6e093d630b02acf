#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "gateway/send_journal.h"

namespace vlrs::cli {

// `vlrs history [--since DATE]`: the journal's submissions as a table (time, workbook, sheet,
// recipients, state, reply), newest first, or a line saying there are none. DATE is M/D/YYYY or
// YYYY-MM-DD, optionally with a time. Gives kExitSuccess; throws CliError (usage) for a DATE it
// cannot read and RuntimeError when the journal cannot be read.
int PrintHistory(SendJournal& journal, const std::optional<std::string>& since, std::ostream& out);

// The same for the user's own journal file.
int RunHistory(const std::optional<std::string>& since, std::ostream& out);

}  // namespace vlrs::cli
