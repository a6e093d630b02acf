#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "send/row_ranges.h"
#include "send/send_plan.h"

namespace vlrs {

// The rows of one run: a first and a last row, or the list a row-range text gives. Each row is
// visited once, in order.
class RowSelection {
 public:
  static RowSelection Span(std::int32_t first, std::int32_t last);
  static RowSelection List(std::vector<std::int32_t> rows);

  bool isSpan() const { return !fromList_; }
  // Start/end mode only: no row beyond rowCount.
  void capAt(std::int32_t rowCount) {
    if (!fromList_ && last_ > rowCount) last_ = rowCount;
  }
  bool done() const { return fromList_ ? next_ >= rows_.size() : current_ > last_; }
  std::int32_t current() const { return fromList_ ? rows_[next_] : current_; }
  void advance() {
    if (fromList_) {
      ++next_;
    } else {
      ++current_;
    }
  }
  void discard();
  // The rows not yet visited, and the one `offset` rows after the current one.
  std::size_t remaining() const {
    if (fromList_) return rows_.size() - next_;
    return current_ > last_ ? 0 : static_cast<std::size_t>(last_ - current_) + 1;
  }
  std::int32_t ahead(std::size_t offset) const {
    return fromList_ ? rows_[next_ + offset] : current_ + static_cast<std::int32_t>(offset);
  }

 private:
  bool fromList_ = false;
  std::int32_t current_ = 0;
  std::int32_t last_ = -1;
  std::vector<std::int32_t> rows_;
  std::size_t next_ = 0;
};

// The rows a plan names (ReadRowChoice over its row options and row boxes). Nothing when the range
// text is empty or invalid: the caller puts the user on the row-range text and shows its box. Throws
// RuntimeError for a start row that is no number.
std::optional<RowSelection> ReadRowSelection(const SendPlan& plan);

}  // namespace vlrs
