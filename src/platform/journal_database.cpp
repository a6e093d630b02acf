#include "platform/journal_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "base/runtime_error.h"

namespace vlrs {

namespace {

constexpr int kErrJournal = 75;

// Step i brings a file of version i to version i + 1; a new file takes every step.
constexpr const char* kSchemaSteps[] = {
    R"sql(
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
)sql",
    // `match_key` is the number without a leading "+" or "00": one entry per number however spelt.
    R"sql(
CREATE TABLE do_not_send (
  match_key TEXT NOT NULL UNIQUE,
  number TEXT NOT NULL,
  added TEXT NOT NULL,
  note TEXT NOT NULL DEFAULT ''
);
PRAGMA user_version = 2;
)sql",
    // A submission's distinct numbers in one blob, joined by "," (which no item of the request's
    // number list holds): one row per submission however many numbers, read whole when the
    // submission is among the few of the last day without an answer.
    R"sql(
CREATE TABLE submission_numbers (
  submission_id INTEGER PRIMARY KEY REFERENCES submission (id),
  numbers BLOB NOT NULL
);
INSERT INTO submission_numbers (submission_id, numbers)
  SELECT submission_id, CAST(group_concat(number, ',') AS BLOB) FROM submission_number
  GROUP BY submission_id;
DROP TABLE submission_number;
CREATE INDEX submission_unanswered ON submission (time) WHERE state <> 'answered';
PRAGMA user_version = 3;
)sql",
};
constexpr std::int64_t kSchemaVersion = std::size(kSchemaSteps);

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

}  // namespace

JournalDatabase::JournalDatabase(const std::filesystem::path& file) : file_(file) {
  CreatePrivateFile(file);
  const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close_v2(db_);
    db_ = nullptr;
    Fail(file, reason);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  try {
    {
      Statement mode(*this, "PRAGMA journal_mode = WAL");
      if (!mode.step() || mode.text(0) != "wal") fail("the write-ahead log cannot be used");
    }
    // What is written must be on disk before the request leaves.
    exec("PRAGMA synchronous = FULL");
    exec("PRAGMA foreign_keys = ON");
    upgradeSchema();
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

JournalDatabase::~JournalDatabase() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

void JournalDatabase::upgradeSchema() {
  // In one transaction: a file is never left half upgraded, and two processes do not both upgrade.
  transaction("BEGIN IMMEDIATE", [&] {
    Statement version(*this, "PRAGMA user_version");
    const std::int64_t v = version.step() ? version.integer(0) : 0;
    version.reset();
    if (v > kSchemaVersion) fail("written by a newer version of the add-in");
    if (v < 0) fail("not a journal of the add-in");
    for (std::int64_t step = v; step < kSchemaVersion; ++step) exec(kSchemaSteps[step]);
    return true;
  });
}

void JournalDatabase::fail() const {
  Fail(file_, db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
}

void JournalDatabase::fail(std::string_view reason) const {
  Fail(file_, reason);
}

void JournalDatabase::exec(const char* sql) const {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
}

JournalDatabase::Statement::Statement(const JournalDatabase& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.db_, sql, -1, &s_, nullptr) != SQLITE_OK) db.fail();
}

JournalDatabase::Statement::~Statement() {
  sqlite3_finalize(s_);
}

JournalDatabase::Statement& JournalDatabase::Statement::bind(int i, std::string_view text) {
  if (sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail();
  return *this;
}

JournalDatabase::Statement& JournalDatabase::Statement::bind(int i, std::int64_t v) {
  if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) db_.fail();
  return *this;
}

bool JournalDatabase::Statement::step() {
  const int rc = sqlite3_step(s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail();
}

void JournalDatabase::Statement::reset() {
  sqlite3_reset(s_);
  sqlite3_clear_bindings(s_);
}

std::string JournalDatabase::Statement::text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
  return p == nullptr ? std::string()
                      : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col)));
}

std::string_view JournalDatabase::Statement::blob(int col) const {
  const void* p = sqlite3_column_blob(s_, col);
  return p == nullptr ? std::string_view()
                      : std::string_view(static_cast<const char*>(p),
                                         static_cast<std::size_t>(sqlite3_column_bytes(s_, col)));
}

}  // namespace vlrs
