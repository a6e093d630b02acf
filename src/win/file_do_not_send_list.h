#pragma once
#include <filesystem>
#include <memory>

#include "gateway/do_not_send_list.h"

namespace vlrs::win {

// The do-not-send list in a text file beside the send journal, one number a line, then its added
// moment and note, tab-separated. A user may keep the file by hand: blank lines and lines starting
// with "#" are skipped, and a line may be the number alone. Every change writes the whole list to a
// temporary file beside it, flushed to the disk, which then replaces the list in one step, so a
// killed process leaves the old list or the new one, never half of one.
class FileDoNotSendList : public DoNotSendList {
 public:
  // Reads the list (none yet is an empty list); throws RuntimeError when it cannot be read or a line
  // holds no mobile number.
  explicit FileDoNotSendList(std::filesystem::path file);

  DoNotSendAddition add(const std::vector<std::string>& numbers, std::string_view note,
                        const LocalDateTime& when) override;
  std::size_t remove(const std::vector<std::string>& numbers) override;
  std::vector<DoNotSendEntry> entries() override { return list_.entries(); }
  std::vector<std::string> keys() override { return list_.keys(); }

 private:
  void save();

  std::filesystem::path file_;
  MemoryDoNotSendList list_;  // what the file holds
};

inline constexpr const wchar_t* kDoNotSendFileName = L"do-not-send.txt";

// The current user's list, beside the send journal.
std::unique_ptr<DoNotSendList> OpenUserDoNotSendList();

}  // namespace vlrs::win
