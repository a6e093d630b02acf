// Which record numbers a long report write shows.
#include "reports/record_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace vlrs {
namespace {

// Collects the record numbers that RecordProgress agrees to show when asked for 1 to total in
// rising order, which the two tests then compare with the full list or with limits on the gaps.
std::vector<std::size_t> Shown(std::size_t total) {
  RecordProgress progress(total);
  std::vector<std::size_t> shown;
  for (std::size_t r = 1; r <= total; ++r) {
    if (progress.shows(r)) shown.push_back(r);
  }
  return shown;
}

TEST(RecordProgress, AShortReportShowsEveryRecord) {
  for (const std::size_t total : {std::size_t{1}, std::size_t{3}, std::size_t{100}}) {
    std::vector<std::size_t> every;
    for (std::size_t r = 1; r <= total; ++r) every.push_back(r);
    EXPECT_EQ(Shown(total), every) << total;
  }
}

TEST(RecordProgress, ALongReportShowsTheFirstAndLastAndMovesAtLeastEachPercentAndEveryFewThousand) {
  for (const std::size_t total : {std::size_t{101}, std::size_t{5000}, std::size_t{1048575}}) {
    SCOPED_TRACE(total);
    const std::vector<std::size_t> shown = Shown(total);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1u);
    EXPECT_EQ(shown.back(), total);
    // Percents 0 to 100 give 101 steps, the longest allowed gap adds total / kMostRecordsUnshown,
    // and the last record may add one.
    EXPECT_LE(shown.size(), 101 + total / RecordProgress::kMostRecordsUnshown + 1);
    std::size_t last = 0;
    for (const std::size_t r : shown) {
      EXPECT_LE(r - last, RecordProgress::kMostRecordsUnshown);
      // Whole percents are compared: of 5000 records, 49 is still 0 percent and 50 is 1.
      EXPECT_LE(r * 100 / total - last * 100 / total, 1u) << "no percent is skipped at " << r;
      last = r;
    }
  }
}

}  // namespace
}  // namespace vlrs
