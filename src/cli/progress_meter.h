#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vlrs::cli {

// The rows a walk visits, so that a record number becomes a count of rows done.
class RowPlan {
 public:
  RowPlan() = default;
  static RowPlan Span(std::int64_t first, std::int64_t last);
  static RowPlan List(std::vector<std::int32_t> rows);

  std::optional<std::int64_t> total() const;
  // Rows done before the walk reached `row` (for a walk of unknown rows, `row` itself). Record numbers arrive
  // in walk order, so the search in a list goes on from where the last one was found (linear over the whole
  // walk).
  std::optional<std::int64_t> doneBefore(std::int64_t row);

 private:
  enum class Kind { Unknown, Span, List };
  Kind kind_ = Kind::Unknown;
  std::int64_t first_ = 0;
  std::int64_t last_ = -1;
  std::vector<std::int32_t> rows_;
  std::size_t next_ = 0;
};

// Shows what the progress window frmDisplay says on standard error: on a terminal one line redrawn in
// place, with a bar, the rows done, the rate and the time left; elsewhere plain lines, each new text
// once and the row counts at most once a second.
class ProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;

  ProgressMeter(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

  void expectRows(RowPlan plan) { plan_ = std::move(plan); }
  // The window's text changed.
  void setText(std::string_view caption);
  // Pending events ran (a walk or a request is under way).
  void tick();
  // Other output follows: take the redrawn line away first.
  void clear();
  // The window closed.
  void finish();

 private:
  struct RowCount {
    std::int64_t done = 0;
    std::optional<std::int64_t> total;
  };
  std::optional<RowCount> rowCount(std::string_view caption);
  std::string statistics(const RowCount& count) const;
  void draw();

  std::ostream& err_;
  bool terminal_;
  RowPlan plan_;
  std::string text_;
  std::optional<RowCount> count_;
  std::string walk_;
  std::optional<Clock::time_point> walkStart_;
  Clock::time_point lastDraw_{};
  Clock::time_point lastPlainCount_{};
  bool lineShown_ = false;
};

// 1234567 -> "1,234,567".
std::string GroupedNumber(std::int64_t n);
// Seconds as "m:ss" or "h:mm:ss".
std::string ClockText(std::int64_t seconds);

}  // namespace vlrs::cli
