#pragma once
// The journal's SQLite file as the platform's stores share it; included by their sources only.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vlrs {

// One connection to the journal file (write-ahead log, synchronous FULL, mode 0600), its schema
// created or upgraded in place to the current version (the file's user_version) on opening:
//   1: `submission` and `submission_number`, the send journal
//   2: `do_not_send`, the do-not-send list
//   3: `submission_numbers`, a submission's numbers in one blob, instead of `submission_number`
class JournalDatabase {
 public:
  // Throws RuntimeError with the file and the reason when it cannot be opened or upgraded.
  explicit JournalDatabase(const std::filesystem::path& file);
  ~JournalDatabase();
  JournalDatabase(const JournalDatabase&) = delete;
  JournalDatabase& operator=(const JournalDatabase&) = delete;

  const std::filesystem::path& file() const { return file_; }
  sqlite3* handle() const { return db_; }

  [[noreturn]] void fail() const;
  [[noreturn]] void fail(std::string_view reason) const;
  void exec(const char* sql) const;

  // A prepared statement; values are always bound, never written into the text.
  class Statement {
   public:
    Statement(const JournalDatabase& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, std::string_view text);
    Statement& bind(int i, std::int64_t v);
    // True while a row is there.
    bool step();
    void run() {
      step();
      reset();
    }
    void reset();
    std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    std::string text(int col) const;
    // Valid until the next step or reset.
    std::string_view blob(int col) const;

   private:
    const JournalDatabase& db_;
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
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  void upgradeSchema();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
};

}  // namespace vlrs
