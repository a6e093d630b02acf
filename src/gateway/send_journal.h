#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/date_time.h"
#include "gateway/submission_number_list.h"

namespace vlrs {

// The journal of bulk submissions: one row is committed before a submission is posted and updated
// when the reply is in, so a submission whose answer was lost is remembered and the same numbers are
// not sent to again without asking. It never holds a password, scrambled or not.

enum class SubmissionState { Posting, Answered, NoAnswer };

// "posting", "answered", "no answer": the words the journal stores and the history shows.
std::string_view SubmissionStateName(SubmissionState state);
std::optional<SubmissionState> SubmissionStateFromName(std::string_view name);

// Replies are kept up to this many bytes (cut on a character boundary).
inline constexpr std::size_t kMaxJournalReplyBytes = 2000;
// The reply as the journal keeps it: cut to kMaxJournalReplyBytes.
std::string JournalReplyText(std::string_view reply);

// What is written before a submission is posted.
struct SubmissionRecord {
  LocalDateTime time;
  std::string workbook;  // the path, or the name of a workbook never saved; empty when none is open
  std::string sheet;     // empty when no sheet is active
  std::string page;
  std::size_t recipients = 0;  // numbers in the request, repeats included
  // The cleaned numbers in request order, repeats allowed; like the pieces below they view the
  // request body (valid during the call), so a million numbers cost no copy.
  SubmissionNumberList numbers;
  // The request body with every passwd value cut out, as the pieces around the cuts. The journal
  // keeps only a SHA-256 of their concatenation.
  std::vector<std::string_view> bodyWithoutPassword;
};

// One submission as the history lists it.
struct JournalEntry {
  std::int64_t id = 0;
  LocalDateTime time;
  std::string workbook;
  std::string sheet;
  std::string page;
  std::size_t recipients = 0;
  SubmissionState state = SubmissionState::Posting;
  std::string reply;  // empty unless answered
};

// Submissions without an answer ("posting" or "no answer") that share numbers with a new one.
struct UnansweredOverlap {
  std::size_t sharedNumbers = 0;           // distinct numbers of the new submission found in them
  std::vector<LocalDateTime> submittedAt;  // when those submissions were made, oldest first
  bool empty() const { return sharedNumbers == 0; }
};

// Every call throws RuntimeError with a clear description when the journal cannot be read or written.
class SendJournal {
 public:
  virtual ~SendJournal() = default;
  // Writes and commits the row of a submission about to be posted, in state "posting"; gives its id.
  virtual std::int64_t recordPosting(const SubmissionRecord& record) = 0;
  // After the post: Answered with the reply text, or NoAnswer.
  virtual void recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) = 0;
  // Whether any submission made at `since` or later is still without an answer: when none is, no
  // number of a new submission needs looking at.
  virtual bool anyUnanswered(const LocalDateTime& /*since*/) { return true; }
  // Submissions made at `since` or later, still without an answer, holding any of `numbers`.
  virtual UnansweredOverlap findUnanswered(const std::vector<std::string_view>& numbers,
                                           const LocalDateTime& since) = 0;
  // Submissions made at `since` or later (all when none), newest first.
  virtual std::vector<JournalEntry> history(const std::optional<LocalDateTime>& since) = 0;
};

// A journal in memory, for tests; it can be told to fail like a journal that cannot be written.
class MemorySendJournal : public SendJournal {
 public:
  struct Row {
    JournalEntry entry;
    std::unordered_set<std::string> numbers;
    std::string bodyWithoutPassword;
  };

  std::int64_t recordPosting(const SubmissionRecord& record) override;
  void recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) override;
  bool anyUnanswered(const LocalDateTime& since) override;
  UnansweredOverlap findUnanswered(const std::vector<std::string_view>& numbers,
                                   const LocalDateTime& since) override;
  std::vector<JournalEntry> history(const std::optional<LocalDateTime>& since) override;

  // Every later call throws RuntimeError with this reason; nothing makes calls work again.
  void failWith(std::optional<std::string> reason) { failure_ = std::move(reason); }
  const std::vector<Row>& rows() const { return rows_; }

 private:
  void failIfTold() const;
  Row& row(std::int64_t id);

  std::vector<Row> rows_;
  std::optional<std::string> failure_;
};

// The history as a text table (time, workbook, sheet, recipients, state, reply), one line per entry
// in the order given, each line ending in "\n"; replies are shown on one line.
std::string HistoryTable(const std::vector<JournalEntry>& entries);

// The DATE of `vlrs history --since DATE`: "M/D/YYYY" or "YYYY-MM-DD", either with an optional time
// ("h:mm[:ss][ AM|PM]" or "HH:MM[:SS]"); a date alone means its midnight. Nothing when unreadable.
std::optional<LocalDateTime> ParseHistorySince(std::string_view text);

// Moments as the journal stores them: "YYYY-MM-DD HH:MM:SS", ordered as text in time order.
std::string JournalTimeText(const LocalDateTime& t);
std::optional<LocalDateTime> ParseJournalTime(std::string_view text);

}  // namespace vlrs
