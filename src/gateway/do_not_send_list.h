#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"

namespace vlrs {

// The do-not-send list: numbers that asked not to be messaged. The engines leave them out before a
// request is composed; the list itself never goes to the gateway and never into a workbook.

// What the spellings of one number share: the number without surrounding blanks, without a leading
// "+" and then without a leading "00", so +447700900101, 00447700900101 and 447700900101 are one
// number. Nothing else is taken off: two numbers match only when their keys are equal.
std::string_view DoNotSendKey(std::string_view number);
bool IsSameListedNumber(std::string_view listed, std::string_view number);

// A number as the list keeps it: cleaned as the engines clean a mobile cell ("." and "-" removed,
// blanks around it trimmed), then digits with an optional leading "+". Nothing when it is not such a
// number.
std::optional<std::string> DoNotSendNumber(std::string_view typed);

struct DoNotSendEntry {
  std::string number;
  LocalDateTime added;
  std::string note;
};

struct DoNotSendAddition {
  std::size_t added = 0;
  std::size_t alreadyThere = 0;  // another spelling of the number counts as there
};

// Every call throws RuntimeError with a clear description when the list cannot be read or written.
class DoNotSendList {
 public:
  virtual ~DoNotSendList() = default;
  // Adds the numbers (each as DoNotSendNumber gave it) that are not listed yet, all at once.
  virtual DoNotSendAddition add(const std::vector<std::string>& numbers, std::string_view note,
                                const LocalDateTime& when) = 0;
  // Removes the listed numbers matching these; gives how many entries went.
  virtual std::size_t remove(const std::vector<std::string>& numbers) = 0;
  // Every entry, in the order added.
  virtual std::vector<DoNotSendEntry> entries() = 0;
  // Every entry's DoNotSendKey, for checking a send's numbers.
  virtual std::vector<std::string> keys() = 0;
};

// The list in memory: for tests, and the working copy of a list kept in a file.
class MemoryDoNotSendList : public DoNotSendList {
 public:
  // Starts with these entries, each number listed once (as a list read back from a file gives them).
  explicit MemoryDoNotSendList(std::vector<DoNotSendEntry> entries = {}) : entries_(std::move(entries)) {}

  DoNotSendAddition add(const std::vector<std::string>& numbers, std::string_view note,
                        const LocalDateTime& when) override;
  std::size_t remove(const std::vector<std::string>& numbers) override;
  std::vector<DoNotSendEntry> entries() override { return entries_; }
  std::vector<std::string> keys() override;

 private:
  std::vector<DoNotSendEntry> entries_;
};

// The list as `list` prints it: number, added ("YYYY-MM-DD HH:MM:SS") and note, tab-separated, one
// line per entry, each ending in "\n"; a note is shown on one line.
std::string DoNotSendTable(const std::vector<DoNotSendEntry>& entries);

}  // namespace vlrs
