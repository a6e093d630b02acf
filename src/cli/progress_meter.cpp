/*
 * Turns the captions of a progress window into status output. setText is the way in: rowCount
 * takes the number at the caption's end and asks the RowPlan how many rows lie before it,
 * statistics words that count, and draw puts it on the terminal line. A caption without such a
 * number is shown as text. Between captions tick redraws the count, clear takes the line away
 * before other output, and finish resets the meter for the next window.
 */
#include "cli/progress_meter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cli/box_line.h"

namespace vlrs::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr auto kPlainCountEvery = std::chrono::seconds(1);
constexpr int kBarWidth = 20;

// The row a walk has reached: the number that ends the window's text ("Please wait - Processing
// Record No. 25", "Please wait... Fetching DR For Row No.: 3", "Please wait - Filling Record : 17").
std::optional<std::int64_t> RecordNumber(std::string_view caption) {
  std::size_t end = caption.find_last_not_of(" \r\n");
  if (end == std::string_view::npos) return std::nullopt;
  std::size_t start = end + 1;
  while (start > 0 && caption[start - 1] >= '0' && caption[start - 1] <= '9') --start;
  // No digits at the end, or more than 12 of them, means no record number. The limit keeps the sum
  // below well inside 64 bits.
  if (start == end + 1 || end + 1 - start > 12) return std::nullopt;
  std::int64_t n = 0;
  for (std::size_t i = start; i <= end; ++i) n = n * 10 + (caption[i] - '0');
  return n;
}

// The text of a walk without its row number: a new one starts a new walk.
std::string_view WalkName(std::string_view caption) {
  // Digits and blanks are stripped together, so "Filling Record : 17" and "Filling Record : 18"
  // both give "Filling Record :" and count as one walk.
  std::size_t end = caption.find_last_not_of(" \r\n0123456789");
  return end == std::string_view::npos ? std::string_view() : caption.substr(0, end + 1);
}

}  // namespace

RowPlan RowPlan::Span(std::int64_t first, std::int64_t last) {
  RowPlan p;
  p.kind_ = Kind::Span;
  p.first_ = first;
  p.last_ = last;
  return p;
}

RowPlan RowPlan::List(std::vector<std::int32_t> rows) {
  RowPlan p;
  p.kind_ = Kind::List;
  p.rows_ = std::move(rows);
  return p;
}

std::optional<std::int64_t> RowPlan::total() const {
  switch (kind_) {
    case Kind::Span:
      // Both ends count, so 5 to 9 is 5 rows; a last row before the first is an empty span.
      return last_ >= first_ ? last_ - first_ + 1 : 0;
    case Kind::List:
      return static_cast<std::int64_t>(rows_.size());
    case Kind::Unknown:
      break;
  }
  return std::nullopt;
}

std::optional<std::int64_t> RowPlan::doneBefore(std::int64_t row) {
  switch (kind_) {
    case Kind::Span:
      // Rows outside the span are pulled to its ends: for 5 to 9, row 7 gives 2 and row 12 gives
      // 5.
      return std::clamp<std::int64_t>(row - first_, 0, *total());
    case Kind::List:
      // next_ moves only on a hit, so an unlisted row does not lose the place. In the list 2, 5,
      // 9, row 5 gives 1 and sets next_ to 2; row 5 asked for again finds nothing, and rowCount
      // keeps the last count.
      for (std::size_t i = next_; i < rows_.size(); ++i) {
        if (rows_[i] == row) {
          next_ = i + 1;
          return static_cast<std::int64_t>(i);
        }
      }
      return std::nullopt;
    case Kind::Unknown:
      return row;
  }
  return std::nullopt;
}

std::optional<ProgressMeter::RowCount> ProgressMeter::rowCount(std::string_view caption) {
  const auto record = RecordNumber(caption);
  if (!record) return std::nullopt;
  RowCount c;
  c.total = plan_.total();
  if (const auto done = plan_.doneBefore(*record)) {
    c.done = *done;
  } else if (count_) {
    c.done = count_->done;  // a record the plan does not know: keep the last count
  } else {
    // With no earlier count to fall back on, done stays 0 and the total is dropped, so no bar is
    // drawn.
    c.total.reset();
  }
  return c;
}

std::string ProgressMeter::statistics(const RowCount& count) const {
  std::string s;
  if (terminal_ && count.total && *count.total > 0) {
    // 50 of 200 rows give 50 * 20 / 200 = 5 filled cells. The count must not exceed the total, or
    // the width of the rest would go negative.
    const auto filled = static_cast<int>(count.done * kBarWidth / *count.total);
    s += "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] ";
  }
  s += GroupedNumber(count.done);
  if (count.total) s += " of " + GroupedNumber(*count.total);
  s += " rows";
  if (walkStart_) {
    const double seconds = std::chrono::duration<double>(Clock::now() - *walkStart_).count();
    // Waiting for half a second and one finished row keeps the rate from being zero or wild. 50 of
    // 200 rows in 10 seconds make 5 rows/s, and the other 150 show as "0:30 left".
    if (seconds >= 0.5 && count.done > 0) {
      const double rate = static_cast<double>(count.done) / seconds;
      s += ", " + GroupedNumber(static_cast<std::int64_t>(rate)) + " rows/s";
      if (count.total && *count.total >= count.done) {
        const auto left =
            static_cast<std::int64_t>(static_cast<double>(*count.total - count.done) / rate + 0.5);
        s += ", " + ClockText(left) + " left";
      }
    }
  }
  return s;
}

void ProgressMeter::setText(std::string_view caption) {
  // A walk sets its text every few rows: what is only needed for a line shown is made only then.
  const auto count = rowCount(caption);
  const auto now = Clock::now();
  if (count) {
    const std::string_view walk = WalkName(caption);
    if (!walkStart_ || walk != walk_) {
      walkStart_ = now;
      // walk is a view into the caller's caption, so a copy is kept for the next comparison.
      walk_ = std::string(walk);
    }
  }
  const bool newText = !count || !count_;
  // Replaced only now, because rowCount and newText both need the previous count.
  count_ = count;

  if (terminal_) {
    if (!count) {
      std::string text = OneLine(caption);
      if (text == text_) return;
      text_ = std::move(text);
      draw();
    } else if (newText || now - lastDraw_ >= kRedrawEvery) {
      draw();
    }
    return;
  }
  if (!count) {
    std::string text = OneLine(caption);
    if (text == text_) return;
    text_ = std::move(text);
    err_ << text_ << '\n';
    err_.flush();
    return;
  }
  // walkStart_ is set whenever count is, so it can be read here. A walk shorter than a second
  // prints no count line.
  if (now - lastPlainCount_ >= kPlainCountEvery && now - *walkStart_ >= kPlainCountEvery) {
    lastPlainCount_ = now;
    err_ << OneLine(caption) << ": " << statistics(*count) << '\n';
    err_.flush();
  }
}

void ProgressMeter::tick() {
  // Only a count on show is refreshed, as its rate and time left change with the clock; plain text
  // does not.
  if (!terminal_ || !lineShown_ || !count_) return;
  if (Clock::now() - lastDraw_ >= kRedrawEvery) draw();
}

void ProgressMeter::draw() {
  lastDraw_ = Clock::now();
  std::string line = count_ ? statistics(*count_) : text_;
  // Back to the start of the line, then erase to its end, so a shorter text leaves no remains of a
  // longer one.
  err_ << "\r\033[K" << line;
  err_.flush();
  lineShown_ = true;
}

void ProgressMeter::clear() {
  if (!lineShown_) return;
  err_ << "\r\033[K";
  err_.flush();
  lineShown_ = false;
}

void ProgressMeter::finish() {
  clear();
  text_.clear();
  count_.reset();
  walkStart_.reset();
  walk_.clear();
  // The plan goes too: without a new expectRows the next walk shows its record number as the
  // count, with no total.
  plan_ = RowPlan();
}

std::string GroupedNumber(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: in 1234567, before
    // indexes 1 and 4.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string ClockText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  // 3725 seconds give 1, 62 % 60 = 2 and 5, shown as "1:02:05"; 125 seconds show as "2:05".
  const std::int64_t h = seconds / 3600;
  const std::int64_t m = (seconds / 60) % 60;
  const std::int64_t s = seconds % 60;
  if (h > 0) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(m), static_cast<long long>(s));
  }
  return buf;
}

}  // namespace vlrs::cli
