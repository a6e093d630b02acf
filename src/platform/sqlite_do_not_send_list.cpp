/*
 * Keeps the do_not_send table through one JournalDatabase connection. Both add and remove turn a
 * number into its DoNotSendKey before touching the table, so an entry is matched by key and not by
 * spelling. Each of their calls runs all its numbers in one immediate transaction with one reused
 * statement; the two readers are plain queries.
 */
#include "platform/sqlite_do_not_send_list.h"

#include "gateway/send_journal.h"
#include "platform/journal_database.h"
#include "platform/sqlite_send_journal.h"
#include "platform/user_dirs.h"

namespace vlrs {

SqliteDoNotSendList::SqliteDoNotSendList(const std::filesystem::path& journalFile)
    : db_(std::make_unique<JournalDatabase>(journalFile)) {}

// Defined here because the header only forward-declares JournalDatabase, and unique_ptr needs the
// complete type to delete it.
SqliteDoNotSendList::~SqliteDoNotSendList() = default;

DoNotSendAddition SqliteDoNotSendList::add(const std::vector<std::string>& numbers, std::string_view note,
                                           const LocalDateTime& when) {
  const std::string added = JournalTimeText(when);
  return db_->transaction("BEGIN IMMEDIATE", [&] {
    DoNotSendAddition result;
    JournalDatabase::Statement insert(
        *db_, "INSERT OR IGNORE INTO do_not_send (match_key, number, added, note) VALUES (?1, ?2, ?3, ?4)");
    for (const std::string& n : numbers) {
      insert.bind(1, DoNotSendKey(n)).bind(2, n).bind(3, added).bind(4, note);
      insert.run();
      // An ignored insert changes 0 rows. Two spellings with one key in the same call thus give
      // added 1 and alreadyThere 1, and the first spelling and its note stay.
      if (sqlite3_changes(db_->handle()) == 1) {
        ++result.added;
      } else {
        ++result.alreadyThere;
      }
    }
    return result;
  });
}

std::size_t SqliteDoNotSendList::remove(const std::vector<std::string>& numbers) {
  return db_->transaction("BEGIN IMMEDIATE", [&] {
    std::size_t removed = 0;
    JournalDatabase::Statement drop(*db_, "DELETE FROM do_not_send WHERE match_key = ?1");
    for (const std::string& n : numbers) {
      drop.bind(1, DoNotSendKey(n));
      drop.run();
      // Adds 0 for a number that is not listed or was already deleted earlier in this call.
      removed += static_cast<std::size_t>(sqlite3_changes(db_->handle()));
    }
    return removed;
  });
}

std::vector<DoNotSendEntry> SqliteDoNotSendList::entries() {
  JournalDatabase::Statement rows(*db_, "SELECT number, added, note FROM do_not_send ORDER BY rowid");
  std::vector<DoNotSendEntry> out;
  while (rows.step()) {
    // A time that cannot be parsed becomes a default LocalDateTime, so the number is still listed.
    out.push_back({rows.text(0), ParseJournalTime(rows.text(1)).value_or(LocalDateTime{}), rows.text(2)});
  }
  return out;
}

std::vector<std::string> SqliteDoNotSendList::keys() {
  JournalDatabase::Statement rows(*db_, "SELECT match_key FROM do_not_send");
  std::vector<std::string> out;
  while (rows.step()) out.push_back(rows.text(0));
  return out;
}

std::unique_ptr<DoNotSendList> OpenUserDoNotSendList() {
  const std::filesystem::path file = UserSendJournalFile();
  EnsurePrivateDir(file.parent_path());
  return std::make_unique<SqliteDoNotSendList>(file);
}

}  // namespace vlrs
