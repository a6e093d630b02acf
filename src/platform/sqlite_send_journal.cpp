#include "platform/sqlite_send_journal.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/runtime_error.h"
#include "platform/user_dirs.h"

namespace vlrs {

namespace {

constexpr int kErrJournal = 75;
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"sql(
CREATE TABLE submission (
  id INTEGER PRIMARY KEY,
  time TEXT NOT NULL,
  workbook TEXT NOT NULL,
  sheet TEXT NOT NULL,
  page TEXT NOT NULL,
  recipients INTEGER NOT NULL,
  body_sha256 TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('posting', 'answered', 'no answer')),
  reply TEXT NOT NULL DEFAULT ''
);
CREATE INDEX submission_by_time ON submission (time);
CREATE TABLE submission_number (
  number TEXT NOT NULL,
  submission_id INTEGER NOT NULL REFERENCES submission (id),
  PRIMARY KEY (number, submission_id)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view reason) {
  throw RuntimeError(kErrJournal, file.string() + ": " + std::string(reason));
}

// The file exists before SQLite sees it, with no rights for others; SQLite gives its write-ahead
// log and shared-memory files the same mode.
void CreatePrivateFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) Fail(file, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(file, "not a regular file");
  }
  if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0600);
  ::close(fd);
}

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

struct SqliteSendJournal::Connection {
  std::filesystem::path file;
  sqlite3* db = nullptr;

  ~Connection() {
    if (db != nullptr) sqlite3_close_v2(db);
  }

  [[noreturn]] void fail() const { Fail(file, db != nullptr ? sqlite3_errmsg(db) : "out of memory"); }

  void exec(const char* sql) const {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
  }

  // A prepared statement; values are always bound, never written into the text.
  class Statement {
   public:
    Statement(const Connection& c, const char* sql) : c_(c) {
      if (sqlite3_prepare_v2(c.db, sql, -1, &s_, nullptr) != SQLITE_OK) c.fail();
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::string_view text) {
      if (sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        c_.fail();
      return *this;
    }
    Statement& bind(int i, std::int64_t v) {
      if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) c_.fail();
      return *this;
    }
    // True while a row is there.
    bool step() {
      const int rc = sqlite3_step(s_);
      if (rc == SQLITE_ROW) return true;
      if (rc == SQLITE_DONE) return false;
      c_.fail();
    }
    void run() {
      step();
      reset();
    }
    void reset() {
      sqlite3_reset(s_);
      sqlite3_clear_bindings(s_);
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    std::string text(int col) const {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
      return p == nullptr ? std::string()
                          : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col)));
    }

   private:
    const Connection& c_;
    sqlite3_stmt* s_ = nullptr;
  };

  // Runs fn inside a transaction; anything thrown rolls it back.
  template <class F>
  auto transaction(const char* begin, F&& fn) {
    exec(begin);
    try {
      auto result = fn();
      exec("COMMIT");
      return result;
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
};

SqliteSendJournal::SqliteSendJournal(const std::filesystem::path& file)
    : db_(std::make_unique<Connection>()) {
  db_->file = file;
  if (sodium_init() < 0) Fail(file, "the hash library cannot be started");
  CreatePrivateFile(file);
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) db_->fail();
  sqlite3_extended_result_codes(db_->db, 1);
  sqlite3_busy_timeout(db_->db, 5000);

  {
    Connection::Statement mode(*db_, "PRAGMA journal_mode = WAL");
    if (!mode.step() || mode.text(0) != "wal") Fail(file, "the write-ahead log cannot be used");
  }
  // The "posting" row must be on disk before the request leaves.
  db_->exec("PRAGMA synchronous = FULL");
  db_->exec("PRAGMA foreign_keys = ON");

  db_->transaction("BEGIN IMMEDIATE", [&] {
    Connection::Statement version(*db_, "PRAGMA user_version");
    const std::int64_t v = version.step() ? version.integer(0) : 0;
    if (v > kSchemaVersion) Fail(file, "written by a newer version of the add-in");
    if (v == 0) db_->exec(kSchema);
    return true;
  });
  // Large submissions write a million keys at once; a bigger cache keeps that from spilling.
  db_->exec("PRAGMA cache_size = -32768");
}

SqliteSendJournal::~SqliteSendJournal() = default;

const std::filesystem::path& SqliteSendJournal::file() const {
  return db_->file;
}

std::int64_t SqliteSendJournal::recordPosting(const SubmissionRecord& record) {
  const std::string time = JournalTimeText(record.time);
  const std::string hash = Sha256Hex(record.bodyWithoutPassword);
  return db_->transaction("BEGIN IMMEDIATE", [&] {
    Connection::Statement row(*db_,
                              "INSERT INTO submission (time, workbook, sheet, page, recipients, body_sha256, "
                              "state) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'posting')");
    row.bind(1, time).bind(2, record.workbook).bind(3, record.sheet).bind(4, record.page);
    row.bind(5, static_cast<std::int64_t>(record.recipients)).bind(6, hash);
    row.run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_->db);
    Connection::Statement number(
        *db_, "INSERT OR IGNORE INTO submission_number (number, submission_id) VALUES (?1, ?2)");
    // In key order, so each page of the key is written once however the numbers came.
    std::vector<std::string_view> sorted(record.numbers.begin(), record.numbers.end());
    std::sort(sorted.begin(), sorted.end());
    for (const std::string_view n : sorted) {
      number.bind(1, n).bind(2, id);
      number.run();
    }
    return id;
  });
}

void SqliteSendJournal::recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) {
  Connection::Statement update(*db_, "UPDATE submission SET state = ?1, reply = ?2 WHERE id = ?3");
  update.bind(1, SubmissionStateName(state));
  update.bind(2, state == SubmissionState::Answered ? JournalReplyText(reply) : std::string());
  update.bind(3, id);
  update.run();
  if (sqlite3_changes(db_->db) != 1) Fail(db_->file, "submission " + std::to_string(id) + " is not there");
}

UnansweredOverlap SqliteSendJournal::findUnanswered(const std::vector<std::string>& numbers,
                                                    const LocalDateTime& since) {
  const std::string from = JournalTimeText(since);
  return db_->transaction("BEGIN", [&] {
    UnansweredOverlap overlap;
    // Submissions without an answer are few, usually none: then no number needs looking at.
    std::vector<std::pair<std::int64_t, std::string>> open;
    {
      Connection::Statement rows(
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
    Connection::Statement holds(*db_,
                                "SELECT 1 FROM submission_number WHERE number = ?1 AND submission_id = ?2");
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
  Connection::Statement rows(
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
