#pragma once
#include <filesystem>
#include <memory>

#include "gateway/send_journal.h"

namespace vlrs::win {

inline constexpr const wchar_t* kSendJournalFileName = L"journal.log";

// The send journal as an append-only file: one line per event ("P" a submission about to be posted,
// "O" its outcome), each written whole and flushed to the disk (FlushFileBuffers) before the call
// returns, so a process killed right after recordPosting still leaves the row behind. A line cut
// short by a crash has no line end: it is dropped when the file is opened. The events are replayed
// into memory when the file is opened; queries run there. Only a SHA-256 of the body without its
// passwd values is kept, never the body.
// A file rather than SQLite: Debian has no mingw build of SQLite, building it from source for two
// targets would cost every test run minutes, and the journal needs no more than append and replay.
class FileSendJournal : public SendJournal {
 public:
  // Opens (or creates) the file and replays it. Throws RuntimeError with the file and the reason.
  explicit FileSendJournal(const std::filesystem::path& file);
  ~FileSendJournal() override;
  FileSendJournal(const FileSendJournal&) = delete;
  FileSendJournal& operator=(const FileSendJournal&) = delete;

  std::int64_t recordPosting(const SubmissionRecord& record) override;
  void recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) override;
  UnansweredOverlap findUnanswered(const std::vector<std::string_view>& numbers,
                                   const LocalDateTime& since) override;
  std::vector<JournalEntry> history(const std::optional<LocalDateTime>& since) override;

 private:
  void append(const std::string& line);

  std::filesystem::path file_;
  void* handle_ = nullptr;  // the open file (a HANDLE)
  MemorySendJournal events_;
};

// The user's journal: <Local AppData>\vlrs-excel\journal.log. Throws RuntimeError.
std::unique_ptr<SendJournal> OpenUserSendJournal();

}  // namespace vlrs::win
