#include "gateway/submission_number_list.h"

namespace vlrs {

SubmissionNumberList::const_iterator SubmissionNumberList::begin() const {
  const_iterator it(this, 0);
  if (isField_) {
    it.advance();
  } else if (!views_.empty()) {
    it.current_ = views_[0];
  }
  return it;
}

void SubmissionNumberList::const_iterator::advance() {
  if (!list_->isField_) {
    ++at_;
    if (at_ < list_->views_.size()) current_ = list_->views_[at_];
    return;
  }
  const std::string_view field = list_->field_;
  while (at_ != std::string_view::npos && at_ <= field.size()) {
    std::size_t end = field.find(',', at_);
    if (end == std::string_view::npos) end = field.size();
    std::string_view item = field.substr(at_, end - at_);
    at_ = end + 1;
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) {
      current_ = item;
      return;
    }
  }
  at_ = std::string_view::npos;
}

}  // namespace vlrs
