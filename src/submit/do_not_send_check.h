#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "gateway/do_not_send_list.h"

namespace vlrs {

class Context;

// A row a send left out because its number is on the do-not-send list.
struct LeftOutRow {
  std::int32_t row = 0;
  std::string number;  // as the row gave it
  bool operator==(const LeftOutRow&) const = default;
};

// What a front end provides the engines (Context::provide): how to open the list, read once at the
// start of every send, and who hears of the rows left out at its end. Without it nothing is listed.
struct DoNotSendSource {
  std::function<std::unique_ptr<DoNotSendList>()> open;
  std::function<void(const std::vector<LeftOutRow>&)> onLeftOut;
};

inline constexpr std::string_view kLeftOutText =
    " numbers were left out because they are on the do-not-send list.";

// One send's check against the list: the keys in a hash set, so each row costs one look-up however
// long the list is, and nothing at all when the list is empty.
class DoNotSendCheck {
 public:
  DoNotSendCheck() = default;
  explicit DoNotSendCheck(const std::vector<std::string>& keys);

  // The list of the context's source; empty without one. Throws RuntimeError when it cannot be read.
  static DoNotSendCheck Read(Context& ctx);

  // True when the number is listed; the row is then counted as left out.
  bool leavesOut(std::int32_t row, std::string_view number);

  const std::vector<LeftOutRow>& leftOut() const { return leftOut_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, KeyHash, std::equal_to<>> keys_;
  std::vector<LeftOutRow> leftOut_;
};

// "<K> numbers were left out because they are on the do-not-send list."
std::string LeftOutText(std::size_t count);

}  // namespace vlrs
