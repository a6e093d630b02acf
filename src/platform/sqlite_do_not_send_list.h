#pragma once
#include <filesystem>
#include <memory>

#include "gateway/do_not_send_list.h"

namespace vlrs {

class JournalDatabase;

// The do-not-send list in the send journal's file, table `do_not_send`: one row per number however
// spelt (its DoNotSendKey is unique), with the number as added, when, and the note.
class SqliteDoNotSendList : public DoNotSendList {
 public:
  // Opens the journal file, creating it or bringing its schema up to date. Throws RuntimeError.
  explicit SqliteDoNotSendList(const std::filesystem::path& journalFile);
  ~SqliteDoNotSendList() override;
  SqliteDoNotSendList(const SqliteDoNotSendList&) = delete;
  SqliteDoNotSendList& operator=(const SqliteDoNotSendList&) = delete;

  DoNotSendAddition add(const std::vector<std::string>& numbers, std::string_view note,
                        const LocalDateTime& when) override;
  std::size_t remove(const std::vector<std::string>& numbers) override;
  std::vector<DoNotSendEntry> entries() override;
  std::vector<std::string> keys() override;

 private:
  std::unique_ptr<JournalDatabase> db_;
};

// The user's list, in the user's journal file: creates the folder (mode 0700). Throws RuntimeError.
std::unique_ptr<DoNotSendList> OpenUserDoNotSendList();

}  // namespace vlrs
