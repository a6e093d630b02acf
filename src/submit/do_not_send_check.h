#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "gateway/do_not_send_list.h"

namespace vlrs {

// A row a send left out because its number is on the do-not-send list.
struct LeftOutRow {
  std::int32_t row = 0;
  std::string number;  // as the row gave it
  bool operator==(const LeftOutRow&) const = default;
};

// What a front end gives the engines (SendChecks): how to open the list, read once at the
// start of every send, and who hears of the rows left out at its end. Without it nothing is listed.
struct DoNotSendSource {
  std::function<std::unique_ptr<DoNotSendList>()> open;
  std::function<void(const std::vector<LeftOutRow>&)> onLeftOut;
};

inline constexpr std::string_view kLeftOutText =
    " numbers were left out because they are on the do-not-send list.";

// One send's check against the list. A million rows are checked against a hundred thousand numbers
// at a small part of the send's cost: a key of digits only (every real number) is packed into one
// 64-bit word, digits and length, and kept in an open-addressed table of such words; any other key
// goes to a set of strings. In front of the table a filter of 8 bits per number, small enough to stay
// in the processor's cache, answers most numbers that are not listed without touching the table.
// An empty list costs nothing per row.
class DoNotSendCheck {
 public:
  DoNotSendCheck() = default;
  explicit DoNotSendCheck(const std::vector<std::string>& keys);

  // The list of `source`; empty without one. Throws RuntimeError when it cannot be read.
  static DoNotSendCheck Read(const DoNotSendSource* source);

  // True when the number is listed; the row is then counted as left out.
  bool leavesOut(std::int32_t row, std::string_view number);
  bool listed(std::string_view number) const;

  const std::vector<LeftOutRow>& leftOut() const { return leftOut_; }

 private:
  // The packed word of a key of 1 to 17 digits (never 0); nothing for any other key.
  static std::optional<std::uint64_t> Packed(std::string_view key);
  void insertPacked(std::uint64_t word);
  bool containsPacked(std::uint64_t word) const;

  std::vector<std::uint64_t> slots_;   // 0: free; the size is a power of two, at least twice the keys
  std::vector<std::uint64_t> filter_;  // two bits of each packed key in one word; a power of two
  std::unordered_set<std::string> others_;
  bool empty_ = true;
  std::vector<LeftOutRow> leftOut_;
};

// "<K> numbers were left out because they are on the do-not-send list."
std::string LeftOutText(std::size_t count);

}  // namespace vlrs
