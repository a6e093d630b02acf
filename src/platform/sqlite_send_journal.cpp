#include "platform/sqlite_send_journal.h"

#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/runtime_error.h"
#include "platform/journal_database.h"
#include "platform/user_dirs.h"

namespace vlrs {

namespace {

constexpr int kErrJournal = 75;

std::string Sha256Hex(const std::vector<std::string_view>& pieces) {
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  for (std::string_view piece : pieces) {
    crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
  }
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, digest);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

}  // namespace

SqliteSendJournal::SqliteSendJournal(const std::filesystem::path& file) {
  if (sodium_init() < 0)
    throw RuntimeError(kErrJournal, file.string() + ": the hash library cannot be started");
  db_ = std::make_unique<JournalDatabase>(file);
}

SqliteSendJournal::~SqliteSendJournal() = default;

const std::filesystem::path& SqliteSendJournal::file() const {
  return db_->file();
}

std::int64_t SqliteSendJournal::recordPosting(const SubmissionRecord& record) {
  const std::string time = JournalTimeText(record.time);
  const std::string hash = Sha256Hex(record.bodyWithoutPassword);
  return db_->transaction("BEGIN IMMEDIATE", [&] {
    JournalDatabase::Statement row(
        *db_,
        "INSERT INTO submission (time, workbook, sheet, page, recipients, body_sha256, "
        "state) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'posting')");
    row.bind(1, time).bind(2, record.workbook).bind(3, record.sheet).bind(4, record.page);
    row.bind(5, static_cast<std::int64_t>(record.recipients)).bind(6, hash);
    row.run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_->handle());
    JournalDatabase::Statement number(
        *db_, "INSERT OR IGNORE INTO submission_number (number, submission_id) VALUES (?1, ?2)");
    // In key order, so each page of the key is written once however the numbers came; the order is
    // kept as 4-byte positions, a quarter of a sorted copy of the views.
    const std::vector<std::string_view>& numbers = record.numbers;
    std::vector<std::uint32_t> order(numbers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return numbers[a] < numbers[b]; });
    for (const std::uint32_t i : order) {
      number.bind(1, numbers[i]).bind(2, id);
      number.run();
    }
    return id;
  });
}

void SqliteSendJournal::recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) {
  JournalDatabase::Statement update(*db_, "UPDATE submission SET state = ?1, reply = ?2 WHERE id = ?3");
  update.bind(1, SubmissionStateName(state));
  update.bind(2, state == SubmissionState::Answered ? JournalReplyText(reply) : std::string());
  update.bind(3, id);
  update.run();
  if (sqlite3_changes(db_->handle()) != 1) db_->fail("submission " + std::to_string(id) + " is not there");
}

UnansweredOverlap SqliteSendJournal::findUnanswered(const std::vector<std::string_view>& numbers,
                                                    const LocalDateTime& since) {
  const std::string from = JournalTimeText(since);
  return db_->transaction("BEGIN", [&] {
    UnansweredOverlap overlap;
    // Submissions without an answer are few, usually none: then no number needs looking at.
    std::vector<std::pair<std::int64_t, std::string>> open;
    {
      JournalDatabase::Statement rows(
          *db_,
          "SELECT id, time FROM submission WHERE time >= ?1 AND state <> 'answered' ORDER BY "
          "time, id");
      rows.bind(1, from);
      while (rows.step()) open.emplace_back(rows.integer(0), rows.text(1));
    }
    if (open.empty() || numbers.empty()) return overlap;

    // One key look-up per number and open submission, in key order.
    std::vector<std::string_view> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<bool> shared(sorted.size(), false);
    JournalDatabase::Statement holds(
        *db_, "SELECT 1 FROM submission_number WHERE number = ?1 AND submission_id = ?2");
    for (const auto& [id, time] : open) {
      bool any = false;
      for (std::size_t i = 0; i < sorted.size(); ++i) {
        holds.bind(1, sorted[i]).bind(2, id);
        if (holds.step()) {
          any = true;
          if (!shared[i]) {
            shared[i] = true;
            ++overlap.sharedNumbers;
          }
        }
        holds.reset();
      }
      if (!any) continue;
      if (auto t = ParseJournalTime(time)) overlap.submittedAt.push_back(*t);
    }
    return overlap;
  });
}

std::vector<JournalEntry> SqliteSendJournal::history(const std::optional<LocalDateTime>& since) {
  JournalDatabase::Statement rows(
      *db_,
      "SELECT id, time, workbook, sheet, page, recipients, state, reply FROM submission"
      " WHERE time >= ?1 ORDER BY time DESC, id DESC");
  rows.bind(1, since ? JournalTimeText(*since) : std::string());
  std::vector<JournalEntry> out;
  while (rows.step()) {
    JournalEntry e;
    e.id = rows.integer(0);
    e.time = ParseJournalTime(rows.text(1)).value_or(LocalDateTime{});
    e.workbook = rows.text(2);
    e.sheet = rows.text(3);
    e.page = rows.text(4);
    e.recipients = static_cast<std::size_t>(rows.integer(5));
    e.state = SubmissionStateFromName(rows.text(6)).value_or(SubmissionState::Posting);
    e.reply = rows.text(7);
    out.push_back(std::move(e));
  }
  return out;
}

std::filesystem::path UserSendJournalFile() {
  return UserStateDir() / kSendJournalFileName;
}

std::unique_ptr<SendJournal> OpenUserSendJournal() {
  const std::filesystem::path file = UserSendJournalFile();
  EnsurePrivateDir(file.parent_path());
  return std::make_unique<SqliteSendJournal>(file);
}

}  // namespace vlrs
