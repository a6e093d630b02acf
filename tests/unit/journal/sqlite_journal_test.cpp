// The journal file: where it lives, who may read it, how it is kept, and that no password reaches it.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/runtime_error.h"
#include "gateway/url_encode.h"
#include "journal_fixture.h"

namespace vlrs::testing {
namespace {

// The mask keeps the nine permission bits and drops set-id and sticky bits, so a result compares
// directly with octal modes such as 0600.
unsigned ModeOf(const std::filesystem::path& p) {
  return static_cast<unsigned>(std::filesystem::status(p).permissions()) & 0777u;
}

// One value of a query on a connection of the test's own.
std::string QueryText(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // Each failure, a query without a row and a NULL value all leave out empty, so a broken query
    // shows up as a mismatch in the caller's EXPECT_EQ.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (t != nullptr) out = t;
    }
    sqlite3_finalize(s);
  }
  // Close runs whether or not the open succeeded, because SQLite usually hands back a handle even
  // on failure. The statement has to be finalized first, since sqlite3_close refuses a connection
  // with open statements.
  sqlite3_close(db);
  return out;
}

// A submission as the journal is given one: its numbers view a request's number field, which this
// keeps (so it is made in place and never copied).
class Record {
 public:
  // Joins the numbers with commas, the form in which the field is read back: {"1", "2"} becomes
  // "1,2". A number must not hold a comma itself, or it would be read as two.
  Record(const LocalDateTime& at, const std::vector<std::string_view>& numbers) {
    for (const std::string_view n : numbers) {
      if (!field_.empty()) field_ += ',';
      field_ += n;
    }
    record_.time = at;
    record_.workbook = "/data/customers.xlsx";
    record_.sheet = "Sheet1";
    record_.page = std::string(kPageSendBulk);
    record_.recipients = numbers.size();
    // The list views field_, so field_ has to be complete here and must not change afterwards;
    // growing it later could move the text away from under the views.
    record_.numbers = SubmissionNumberList::OfField(field_);
    // Two pieces, from either side of the place where a password value would stand. They are the
    // same for each Record, whatever its numbers.
    record_.bodyWithoutPassword = {"mobilenumber=1&passwd=", "&ver=1.0"};
  }
  // A copied record_ would still view the field_ of the Record it came from, and would dangle once
  // that one is gone.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  // The implicit conversion lets a test pass a temporary Record straight to recordPosting. The
  // temporary lives until the end of that statement, so the views hold for the whole call.
  operator const SubmissionRecord&() const { return record_; }  // NOLINT: given as the record

 private:
  std::string field_;
  SubmissionRecord record_;
};

class SqliteJournalTest : public ::testing::Test {
 protected:
  // Names the path only. A test decides for itself when the file comes into being, and with which
  // mode.
  std::filesystem::path file() const { return dir.path() / "journal.sqlite"; }
  TempDir dir;
};

TEST_F(SqliteJournalTest, TheFileAndItsLogAreTheUsersAloneInWriteAheadMode) {
  SqliteSendJournal journal(file());
  // A row is written and the journal stays open while the modes are read, because SQLite creates
  // the -wal and -shm files on use and normally removes them when the last connection closes.
  journal.recordPosting(Record(kNow, {"9800000001"}));
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::filesystem::path p = file().string() + suffix;
    ASSERT_TRUE(std::filesystem::exists(p)) << p;
    EXPECT_EQ(ModeOf(p), 0600u) << p;
  }
  EXPECT_EQ(QueryText(file(), "PRAGMA journal_mode"), "wal");
  // user_version is an integer that SQLite keeps in the file for the application. The journal
  // stamps its files with 3, so this expectation has to change along with that number.
  EXPECT_EQ(QueryText(file(), "PRAGMA user_version"), "3");
}

TEST_F(SqliteJournalTest, AFileOthersCouldReadIsClosedToThem) {
  { std::ofstream touch(file()); }
  // The file exists with mode 0644 before the journal opens it, so a restrictive mode applied only
  // at creation would not pass: the constructor has to tighten a file it finds.
  std::filesystem::permissions(file(), std::filesystem::perms(0644));
  SqliteSendJournal journal(file());
  EXPECT_EQ(ModeOf(file()), 0600u);
}

TEST_F(SqliteJournalTest, RowsOutliveTheConnectionAndComeBackNewestFirst) {
  {
    // The inner scope closes this connection, so the history below can only come from the file.
    SqliteSendJournal journal(file());
    const auto first = journal.recordPosting(Record(kNow, {"9800000001", "9800000002"}));
    journal.recordOutcome(first, SubmissionState::NoAnswer, "");
    const auto second = journal.recordPosting(Record(AddSeconds(kNow, 60), {"9800000003"}));
    journal.recordOutcome(second, SubmissionState::Answered, "000");
    journal.recordPosting(Record(AddSeconds(kNow, 60), {"9800000004"}));  // same second, later row
  }
  SqliteSendJournal journal(file());
  const auto all = journal.history(std::nullopt);
  ASSERT_EQ(all.size(), 3u);
  // The newest row was never given an outcome, so it is still Posting. It shares its second with
  // the answered row and comes first because it was inserted later.
  EXPECT_EQ(all[0].state, SubmissionState::Posting);
  EXPECT_EQ(all[1].state, SubmissionState::Answered);
  EXPECT_EQ(all[1].reply, "000");
  EXPECT_EQ(all[2].state, SubmissionState::NoAnswer);
  EXPECT_EQ(all[2].time, kNow);
  EXPECT_EQ(all[2].recipients, 2u);
  EXPECT_EQ(all[2].workbook, "/data/customers.xlsx");
  // The rows lie at 0, 60 and 60 seconds after kNow. A start of 1 second leaves out the first, and
  // a start of 61 seconds leaves out all three.
  EXPECT_EQ(journal.history(AddSeconds(kNow, 1)).size(), 2u);
  EXPECT_EQ(journal.history(AddSeconds(kNow, 61)).size(), 0u);

  // The number ending in 2 belongs to the row without an answer and the one ending in 4 to the row
  // still posting, so both count. The one ending in 3 was answered and does not. The times come
  // oldest first, the reverse of history().
  const auto overlap = journal.findUnanswered({"9800000002", "9800000003", "9800000004"}, kNow);
  EXPECT_EQ(overlap.sharedNumbers, 2u);
  EXPECT_EQ(overlap.submittedAt, (std::vector<LocalDateTime>{kNow, AddSeconds(kNow, 60)}));
}

TEST_F(SqliteJournalTest, NumbersAreDataNeverStatements) {
  SqliteSendJournal journal(file());
  const std::vector<std::string_view> odd = {"1'); DROP TABLE submission; --", "%", "_",
                                             "9800000001' OR '1'='1"};
  journal.recordPosting(Record(kNow, odd));
  // The stored text that begins with 9800000001 is longer than the number asked for, and only
  // whole texts match.
  EXPECT_EQ(journal.findUnanswered({"9800000001"}, kNow).sharedNumbers, 0u);
  // "%" matches the stored "%" and nothing else. Used as a wildcard it would match "x" too and the
  // count would be wrong.
  EXPECT_EQ(journal.findUnanswered({"%", "x"}, kNow).sharedNumbers, 1u);
  EXPECT_EQ(journal.findUnanswered(odd, kNow).sharedNumbers, odd.size());
  // The one row is still there, so the DROP TABLE text was stored and not run.
  EXPECT_EQ(journal.history(std::nullopt).size(), 1u);
}

TEST_F(SqliteJournalTest, ALargeSubmissionKeepsEveryNumberAcrossItsWrittenPieces) {
  // 12-byte numbers: the blob is written a megabyte at a time, so pieces end inside and between them.
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.push_back(std::to_string(447700000000LL + i));
  // These views point into texts, which must not grow or change from here on.
  const std::vector<std::string_view> numbers(texts.begin(), texts.end());
  SqliteSendJournal journal(file());
  journal.recordPosting(Record(kNow, numbers));
  // With its comma each number takes 13 bytes of the field, so byte 1,048,576 falls nine bytes
  // into texts[80659], and texts[80660] is the first whole number after it. The last two entries
  // must not match: one lies past the end of the run, the other is only the first 11 digits of a
  // stored number. That leaves 4 of 6.
  const std::vector<std::string_view> asked = {texts.front(), texts[80659],   texts[80660],
                                               texts.back(),  "447700200000", "44770000000"};
  EXPECT_EQ(journal.findUnanswered(asked, kNow).sharedNumbers, 4u);
  EXPECT_EQ(journal.findUnanswered(numbers, kNow).sharedNumbers, numbers.size());
}

TEST_F(SqliteJournalTest, OnlySubmissionsOfTheWindowStillWithoutAnAnswerCountAsUnanswered) {
  SqliteSendJournal journal(file());
  EXPECT_FALSE(journal.anyUnanswered(kNow)) << "an empty journal";
  // One second before kNow, so this row is outside a window that starts at kNow and inside one
  // that starts a second earlier.
  const auto old = journal.recordPosting(Record(AddSeconds(kNow, -1), {"1"}));
  EXPECT_FALSE(journal.anyUnanswered(kNow)) << "before the window";
  const auto answered = journal.recordPosting(Record(kNow, {"2"}));
  journal.recordOutcome(answered, SubmissionState::Answered, "000");
  EXPECT_FALSE(journal.anyUnanswered(kNow)) << "answered";
  EXPECT_TRUE(journal.anyUnanswered(AddSeconds(kNow, -1))) << "posting, in the window";
  journal.recordOutcome(old, SubmissionState::NoAnswer, "");
  EXPECT_TRUE(journal.anyUnanswered(AddSeconds(kNow, -1))) << "no answer, in the window";
  // No number could ever lead findUnanswered to this row, yet anyUnanswered has to report it: it
  // looks at the state and time of a submission, not at its numbers.
  journal.recordPosting(Record(kNow, {}));
  EXPECT_TRUE(journal.anyUnanswered(kNow)) << "a submission without numbers";
  // "1" belongs to the old row without an answer and counts; "2" was answered and does not.
  EXPECT_EQ(journal.findUnanswered({"1", "2"}, AddSeconds(kNow, -1)).sharedNumbers, 1u);
}

TEST_F(SqliteJournalTest, LongRepliesAreCutOnACharacterBoundary) {
  SqliteSendJournal journal(file());
  const auto id = journal.recordPosting(Record(kNow, {"1"}));
  // One byte of room is left below the limit, and the next letter needs two. Cutting at exactly
  // the limit would keep a lone 0xC3, so the cut has to fall one byte earlier and the stored reply
  // is kMaxJournalReplyBytes - 1 long.
  std::string reply(kMaxJournalReplyBytes - 1, 'x');
  reply += "\xC3\xA9tail";  // the two-byte letter would be split at the limit
  journal.recordOutcome(id, SubmissionState::Answered, reply);
  EXPECT_EQ(journal.history(std::nullopt)[0].reply, std::string(kMaxJournalReplyBytes - 1, 'x'));
}

TEST_F(SqliteJournalTest, AFileItCannotUseIsRefusedWithItsPathAndReason) {
  { SqliteSendJournal journal(file()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // The file is a valid journal apart from this number. Since 7 is above the 3 the journal writes,
  // the refusal can only come from the version check.
  sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  // The stream is a temporary, so the text is flushed and the file closed at the end of this
  // statement, before the journal tries to open it.
  std::ofstream(dir.path() / "not-a-journal")
      << "plain text, long enough to be no database header at all....";
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  // The "missing" folder is never made, so its case also shows that the constructor does not
  // create parent folders.
  const Case cases[] = {
      {file(), "written by a newer version of the add-in"},
      {dir.path() / "missing" / "journal.sqlite", "No such file or directory"},
      {dir.path() / "folder", "Is a directory"},
      {dir.path() / "not-a-journal", "file is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      SqliteSendJournal journal(c.path);
      // Reached only when the constructor did not throw. Without it, a file that was wrongly
      // accepted would pass unnoticed.
      ADD_FAILURE() << "opened";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.description(), c.path.string() + ": " + c.reason);
    }
  }
}

TEST_F(SqliteJournalTest, TheUsersJournalLivesInTheStateFolder) {
  const char* old = std::getenv("XDG_STATE_HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv. The
  // optional keeps an unset variable apart from one set to an empty text.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("XDG_STATE_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(UserSendJournalFile(), dir.path() / "vlrs-excel" / "journal.sqlite");
  {
    // Opening by way of the user's path has to create the vlrs-excel folder as well, since only
    // its parent exists at this point.
    auto journal = OpenUserSendJournal();
    journal->recordPosting(Record(kNow, {"1"}));
  }
  EXPECT_EQ(ModeOf(dir.path() / "vlrs-excel"), 0700u);
  EXPECT_EQ(ModeOf(dir.path() / "vlrs-excel" / "journal.sqlite"), 0600u);
  // The environment belongs to the whole process, so later tests would see the change. The checks
  // above are EXPECT and not ASSERT, so a failed one still reaches this restore.
  if (saved) {
    ::setenv("XDG_STATE_HOME", saved->c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
}

// ---- No password, in any form, through the journaling transport.

class PasswordFreeJournalTest : public JournalFixture {
 protected:
  // Every byte SQLite wrote: the database, its log and its shared memory.
  std::string fileBytes() const {
    std::string all;
    // In write-ahead mode new rows can sit in the -wal file until a checkpoint, so searching the
    // database file alone could miss them.
    for (const char* suffix : {"", "-wal", "-shm"}) all += ReadAll(journalFile.string() + suffix);
    return all;
  }
  // The body hashes of the submissions, oldest first.
  std::vector<std::string> storedHashes() const {
    sqlite3* db = nullptr;
    std::vector<std::string> hashes;
    if (sqlite3_open_v2(journalFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // The failure is recorded and an empty list returned; the callers assert the size before
      // they index into it.
      ADD_FAILURE() << "the journal does not open";
      sqlite3_close(db);
      return hashes;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT body_sha256 FROM submission ORDER BY id", -1, &s, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW)
        hashes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    } else {
      ADD_FAILURE() << "no submission table";
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return hashes;
  }
  // The hex SHA-256 of a body as sent, its password left out.
  static std::string HashWithoutPassword(const std::string& body) {
    std::string without;
    // The pieces are joined and hashed in one go, which gives an expected value that does not
    // depend on how the journal feeds its own hash.
    for (auto piece : BodyWithoutPassword(body)) without += piece;
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(without.data()), without.size());
    // Two hex digits for each byte and a closing zero: 32 bytes need 65 characters.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
  }
  // The passwd value of a body as sent.
  static std::string PasswdField(const std::string& body) {
    // The 8 is the length of "&passwd=", which the body has to contain. In "a=1&passwd=xy&ver=1.0"
    // the match is at 3, the value starts at 11 and the next '&' is at 13, giving "xy". When no
    // '&' follows, substr stops at the end of the body.
    const std::size_t at = body.find("&passwd=") + 8;
    return body.substr(at, body.find('&', at) - at);
  }
};

TEST_P(PasswordFreeJournalTest, NeitherThePasswordNorAnyScrambledFormIsStored) {
  gateway->replies = {"", "", ""};
  send("9800000001,9800000002");  // no answer: the row stays as it was first written, then updated
  // The scrambled password changes with the clock, so moving it gives the second post another form
  // to search for.
  clock->advanceSeconds(37);
  // The first send got no answer, so sending the same numbers again raises the question whether to
  // go on; the Yes has to be queued before the send.
  ui->queueAnswer(ui::Answer::Yes);
  send("9800000001,9800000002");
  ctx.http().HttpPost(kPageSendBulkLarge, Body("9800000003", kPassword, true));  // passEncode=No
  ASSERT_EQ(gateway->posts.size(), 3u);

  std::vector<std::string> forms = {std::string(kPassword), UrlEncode(kPassword)};
  for (const auto& post : gateway->posts) {
    const std::string field = PasswdField(post.body);
    // An empty text is found in each string, so an empty field would make the search below fail
    // for the wrong reason.
    ASSERT_FALSE(field.empty());
    forms.push_back(field);                           // as sent
    forms.push_back(UrlDecode(field));                // its Windows-1252 bytes
    forms.push_back(Cp1252ToUtf8(UrlDecode(field)));  // as text
  }
  EXPECT_NE(PasswdField(gateway->posts[0].body), PasswdField(gateway->posts[1].body));

  const std::string bytes = fileBytes();
  ASSERT_FALSE(bytes.empty());
  // Shows that the search covers the stored rows. Without this, a file missing its rows would pass
  // the password checks.
  ASSERT_NE(bytes.find("9800000001"), std::string::npos) << "the file holds the rows";
  for (const std::string& f : forms) {
    EXPECT_EQ(bytes.find(f), std::string::npos) << "found " << f;
  }
}

TEST_P(PasswordFreeJournalTest, TheBodyHashLeavesThePasswordOut) {
  send("9800000001");
  clock->advanceSeconds(1);
  send("9800000001");
  ASSERT_EQ(gateway->posts.size(), 2u);
  // Were the bodies the same, equal hashes would say nothing about the password being left out.
  ASSERT_NE(gateway->posts[0].body, gateway->posts[1].body) << "the scrambled passwords differ";

  // Two hashes in the file, equal, and the hash of the body without its password.
  const std::vector<std::string> hashes = storedHashes();
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_EQ(hashes[0], HashWithoutPassword(gateway->posts[0].body));
}

TEST_P(PasswordFreeJournalTest, ALargeBodyIsHashedWhole) {
  // Over a megabyte of numbers: hashed while the numbers are written.
  std::string numbers;
  for (int i = 0; i < 120000; ++i) numbers += (i == 0 ? "" : ",") + std::to_string(9800000000LL + i);
  send(numbers);
  ASSERT_EQ(gateway->posts.size(), 1u);
  // 120,000 numbers of 10 digits with their commas make 1,319,999 bytes, above the 1,048,576
  // checked here.
  ASSERT_GT(gateway->posts[0].body.size(), std::size_t{1} << 20);
  const std::vector<std::string> hashes = storedHashes();
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0], HashWithoutPassword(gateway->posts[0].body));
}

// The suite runs for the Sqlite kind alone because storedHashes reads journalFile with SQL;
// another kind would need its own way to get at the hashes.
INSTANTIATE_TEST_SUITE_P(File, PasswordFreeJournalTest, ::testing::Values(JournalKind::Sqlite),
                         JournalKindName);

}  // namespace
}  // namespace vlrs::testing
