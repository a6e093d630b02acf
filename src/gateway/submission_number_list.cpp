/*
 * Walks a comma-separated field item by item without copying it; begin starts at 0 and lets
 * advance find the first item that is not blank.
 */
#include "gateway/submission_number_list.h"

namespace vlrs {

SubmissionNumberList::const_iterator SubmissionNumberList::begin() const {
  const_iterator it(field_, 0);
  it.advance();
  return it;
}

void SubmissionNumberList::const_iterator::advance() {
  while (at_ != std::string_view::npos && at_ <= field_.size()) {
    std::size_t end = field_.find(',', at_);
    if (end == std::string_view::npos) end = field_.size();
    std::string_view item = field_.substr(at_, end - at_);
    // After the last item this is size + 1, which makes the next call skip the loop and set npos.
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
