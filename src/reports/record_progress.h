#pragma once
#include <cstddef>

namespace vlrs {

// Which records of a long write show their number in the progress window: the first, the last, and
// between them one whenever the share of the whole done moves by a percent or kMostRecordsUnshown
// records have gone by unshown. A million-record report so makes a few hundred texts (and event pumps)
// instead of a million, while a short one still shows every record.
class RecordProgress {
 public:
  static constexpr std::size_t kMostRecordsUnshown = 4096;

  explicit RecordProgress(std::size_t total) : total_(total) {}

  // Record numbers count from 1 and come in order.
  bool shows(std::size_t record) {
    const std::size_t percent = total_ == 0 ? 100 : record * 100 / total_;
    const bool show =
        shown_ == 0 || record >= total_ || percent != shownPercent_ || record - shown_ >= kMostRecordsUnshown;
    if (show) {
      shown_ = record;
      shownPercent_ = percent;
    }
    return show;
  }

 private:
  std::size_t total_;
  std::size_t shown_ = 0;  // the last record shown; 0 before the first
  std::size_t shownPercent_ = 0;
};

}  // namespace vlrs
