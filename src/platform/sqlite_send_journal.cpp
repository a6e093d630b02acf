/*
 * Records submissions in two steps and finds earlier ones that may have gone out without an
 * answer. recordPosting writes the row in state 'posting' with its numbers and body hash and
 * returns the id that recordOutcome later needs to set the state and reply. A row whose outcome is
 * never recorded stays 'posting', so anyUnanswered and findUnanswered count it, as they do every
 * state but 'answered'. Times are stored and compared as text, so what JournalTimeText writes has
 * to sort in time order.
 */
#include "platform/sqlite_send_journal.h"

#include <openssl/evp.h>
#include <sodium.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/runtime_error.h"
#include "gateway/text_position_set.h"
#include "platform/journal_database.h"
#include "platform/user_dirs.h"

namespace vlrs {

namespace {

constexpr int kErrJournal = 75;

// A million-row request body is about 40 MB: OpenSSL hashes it with the processor's SHA
// instructions where there are some, several times faster than a portable hash.
std::string Sha256Hex(const std::vector<std::string_view>& pieces) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Each step runs only while ok holds, so a null context or a failed step skips the rest and ends
  // in the one throw below.
  bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1;
  for (std::string_view piece : pieces)
    ok = ok && EVP_DigestUpdate(ctx.get(), piece.data(), piece.size()) == 1;
  ok = ok && EVP_DigestFinal_ex(ctx.get(), digest, &length) == 1;
  if (!ok) throw RuntimeError(kErrJournal, "the body hash cannot be computed");
  // Two characters a byte and the closing null: the 32 bytes of SHA-256 give 64 characters.
  char hex[EVP_MAX_MD_SIZE * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, length);
  return hex;
}

// Writes the request's number field as it stands into the submission's blob, a megabyte at a time,
// so a million numbers are never copied.
void WriteNumbers(JournalDatabase& db, std::int64_t id, const SubmissionNumberList& numbers) {
  const std::string_view field = numbers.field();
  const auto bytes = static_cast<std::int64_t>(field.size());
  // Incremental writes cannot change a blob's length, so the row is inserted with its full size in
  // zero bytes first.
  JournalDatabase::Statement row(
      db, "INSERT INTO submission_numbers (submission_id, numbers) VALUES (?1, zeroblob(?2))");
  row.bind(1, id).bind(2, bytes);
  row.run();
  // An empty field still has its row; there is just nothing to write into it.
  if (bytes == 0) return;
  sqlite3_blob* blob = nullptr;
  // The blob is addressed by rowid, so submission_id has to be the table's rowid. The 1 opens it
  // for writing.
  if (sqlite3_blob_open(db.handle(), "main", "submission_numbers", "numbers", id, 1, &blob) != SQLITE_OK) {
    sqlite3_blob_close(blob);
    db.fail();
  }
  constexpr std::size_t kPiece = 1 << 20;
  bool ok = true;
  // A field of 2,500,000 bytes is written at offsets 0, 1,048,576 and 2,097,152; substr cuts the
  // last piece to the remaining 402,848 bytes.
  for (std::size_t from = 0; ok && from < field.size(); from += kPiece) {
    const std::string_view part = field.substr(from, kPiece);
    ok = sqlite3_blob_write(blob, part.data(), static_cast<int>(part.size()), static_cast<int>(from)) ==
         SQLITE_OK;
  }
  if (!ok) {
    // The message is copied before the close, which may replace the connection's last error.
    const std::string reason = sqlite3_errmsg(db.handle());
    sqlite3_blob_close(blob);
    db.fail(reason);
  }
  // Closing can itself report a failed write, so its result counts too. The handle is released
  // either way.
  if (sqlite3_blob_close(blob) != SQLITE_OK) db.fail();
}

// The hash on a thread of its own for a body worth it, else here.
std::future<std::string> HashBeside(const std::vector<std::string_view>& pieces) {
  constexpr std::size_t kWorthAThread = std::size_t{1} << 20;
  std::size_t bytes = 0;
  for (const std::string_view piece : pieces) bytes += piece.size();
  if (bytes >= kWorthAThread) {
    try {
      // The thread reads pieces by reference, so the vector and the text it views must outlive the
      // future. In recordPosting they belong to the caller's record, and the destructor of a
      // future from std::async waits for the thread, so this holds even when the transaction
      // throws.
      return std::async(std::launch::async, [&pieces] { return Sha256Hex(pieces); });
    } catch (const std::system_error&) {
      // No thread to be had: hashed here.
    }
  }
  std::promise<std::string> now;
  try {
    now.set_value(Sha256Hex(pieces));
  } catch (...) {
    // A failure is kept in the future, so the caller meets it at get(), just as with the thread.
    now.set_exception(std::current_exception());
  }
  return now.get_future();
}

}  // namespace

SqliteSendJournal::SqliteSendJournal(const std::filesystem::path& file) {
  // sodium_init returns 1 when the library is already started, so only a negative result is an
  // error.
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
  // A large body's hash takes about as long as writing its numbers: it is worked out meanwhile and
  // goes into the row before the transaction ends.
  std::future<std::string> hash = HashBeside(record.bodyWithoutPassword);
  return db_->transaction("BEGIN IMMEDIATE", [&] {
    // The hash column is filled by the UPDATE below, in the same transaction, so other connections
    // do not see the row without it.
    JournalDatabase::Statement row(
        *db_,
        "INSERT INTO submission (time, workbook, sheet, page, recipients, body_sha256, "
        "state) VALUES (?1, ?2, ?3, ?4, ?5, '', 'posting')");
    row.bind(1, time).bind(2, record.workbook).bind(3, record.sheet).bind(4, record.page);
    row.bind(5, static_cast<std::int64_t>(record.recipients));
    row.run();
    // Read before any other insert on this connection, as WriteNumbers adds a row of its own.
    const std::int64_t id = sqlite3_last_insert_rowid(db_->handle());
    WriteNumbers(*db_, id, record.numbers);
    JournalDatabase::Statement hashed(*db_, "UPDATE submission SET body_sha256 = ?1 WHERE id = ?2");
    // get() waits for the hash if it is still being worked out, and rethrows its failure inside
    // the transaction.
    hashed.bind(1, hash.get()).bind(2, id);
    hashed.run();
    return id;
  });
}

void SqliteSendJournal::recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) {
  JournalDatabase::Statement update(*db_, "UPDATE submission SET state = ?1, reply = ?2 WHERE id = ?3");
  update.bind(1, SubmissionStateName(state));
  // The reply text is kept only for an answered submission; for other states the argument is not
  // used.
  update.bind(2, state == SubmissionState::Answered ? JournalReplyText(reply) : std::string());
  update.bind(3, id);
  update.run();
  // An UPDATE that matches no id is no error to SQLite, so the change count is what reveals an
  // unknown submission.
  if (sqlite3_changes(db_->handle()) != 1) db_->fail("submission " + std::to_string(id) + " is not there");
}

bool SqliteSendJournal::anyUnanswered(const LocalDateTime& since) {
  JournalDatabase::Statement rows(
      *db_, "SELECT 1 FROM submission WHERE time >= ?1 AND state <> 'answered' LIMIT 1");
  rows.bind(1, JournalTimeText(since));
  return rows.step();
}

UnansweredOverlap SqliteSendJournal::findUnanswered(const std::vector<std::string_view>& numbers,
                                                    const LocalDateTime& since) {
  UnansweredOverlap overlap;
  if (numbers.empty()) return overlap;
  // The new numbers once in a table; each submission without an answer is then one pass over its
  // own numbers.
  std::vector<std::string_view> distinct;
  // The index fills distinct with each new number once, and find gives the number's position
  // there, which is also its slot in shared. That is why shared is sized only after the adds.
  TextPositionSet index(distinct, numbers.size());
  for (const std::string_view n : numbers) index.add(n);
  std::vector<bool> shared(distinct.size(), false);
  JournalDatabase::Statement rows(
      *db_,
      "SELECT s.time, n.numbers FROM submission s JOIN submission_numbers n ON n.submission_id = s.id"
      " WHERE s.time >= ?1 AND s.state <> 'answered' ORDER BY s.time, s.id");
  rows.bind(1, JournalTimeText(since));
  while (rows.step()) {
    bool any = false;
    for (const std::string_view number : SubmissionNumberList::OfField(rows.blob(1))) {
      const std::optional<std::size_t> at = index.find(number);
      if (!at) continue;
      any = true;
      // A number counts once however many submissions hold it. With new numbers A, B, C and
      // earlier submissions A, B and B, C, sharedNumbers is 3 and submittedAt gets two times.
      if (!shared[*at]) {
        shared[*at] = true;
        ++overlap.sharedNumbers;
      }
    }
    if (!any) continue;
    // An unreadable time is left out, yet the shared numbers of that submission remain counted.
    if (auto t = ParseJournalTime(rows.text(0))) overlap.submittedAt.push_back(*t);
  }
  return overlap;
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
    // A state name that is not known is shown as Posting, so it does not pass for answered.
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
