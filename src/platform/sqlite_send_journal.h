#pragma once
#include <filesystem>
#include <memory>

#include "gateway/send_journal.h"

namespace vlrs {

class JournalDatabase;

inline constexpr const char* kSendJournalFileName = "journal.sqlite";

// The send journal in one SQLite file (write-ahead log, mode 0600). Each submission is a row of
// `submission` and its distinct numbers one blob in `submission_numbers`, so a million numbers are
// one row written. An index of the submissions without an answer by time finds the few of the last
// day; checking N numbers against them is one pass over each one's numbers, and nothing when there
// is none. The schema's version
// is the file's user_version. Only a SHA-256 of the body without its passwd values is kept, never the
// body.
class SqliteSendJournal : public SendJournal {
 public:
  // Opens the file, creating it and its schema when missing. Throws RuntimeError with the file and
  // the reason when it cannot.
  explicit SqliteSendJournal(const std::filesystem::path& file);
  ~SqliteSendJournal() override;
  SqliteSendJournal(const SqliteSendJournal&) = delete;
  SqliteSendJournal& operator=(const SqliteSendJournal&) = delete;

  std::int64_t recordPosting(const SubmissionRecord& record) override;
  void recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) override;
  bool anyUnanswered(const LocalDateTime& since) override;
  UnansweredOverlap findUnanswered(const std::vector<std::string_view>& numbers,
                                   const LocalDateTime& since) override;
  std::vector<JournalEntry> history(const std::optional<LocalDateTime>& since) override;

  const std::filesystem::path& file() const;

 private:
  std::unique_ptr<JournalDatabase> db_;
};

// $XDG_STATE_HOME/vlrs-excel/journal.sqlite (default ~/.local/state/vlrs-excel/journal.sqlite).
std::filesystem::path UserSendJournalFile();
// The user's journal: creates the folder (mode 0700) and opens the file. Throws RuntimeError.
std::unique_ptr<SendJournal> OpenUserSendJournal();

}  // namespace vlrs
