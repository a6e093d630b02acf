/*
 * Reads the optional --since text, asks the journal for the matching submissions and prints them;
 * PrintHistory works on the journal it is given, while RunHistory opens the user's own.
 */
#include "cli/history_command.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "platform/sqlite_send_journal.h"

namespace vlrs::cli {

namespace {

std::optional<LocalDateTime> SinceOption(const std::optional<std::string>& since) {
  // No option means no lower bound, which is kept apart from a text that cannot be parsed: that
  // one throws.
  if (!since) return std::nullopt;
  auto from = ParseHistorySince(*since);
  if (!from) {
    throw CliError("--since " + *since + ": not a date (M/D/YYYY or YYYY-MM-DD, optionally with a time)",
                   kExitUsage);
  }
  return from;
}

int Print(SendJournal& journal, const std::optional<LocalDateTime>& from, std::ostream& out) {
  const std::vector<JournalEntry> entries = journal.history(from);
  // An empty result is still a success. The notice repeats the time as parsed, so the user can see
  // how the DATE was understood.
  if (entries.empty()) {
    out << (from ? "No submissions since " + SystemDateTimeText(*from) + "."
                 : "No submissions in the journal.")
        << '\n';
  } else {
    out << HistoryTable(entries);
  }
  out.flush();
  return kExitSuccess;
}

}  // namespace

int PrintHistory(SendJournal& journal, const std::optional<std::string>& since, std::ostream& out) {
  return Print(journal, SinceOption(since), out);
}

int RunHistory(const std::optional<std::string>& since, std::ostream& out) {
  const auto from = SinceOption(since);  // a bad DATE is refused before the file is touched
  const auto journal = OpenUserSendJournal();
  return Print(*journal, from, out);
}

}  // namespace vlrs::cli
