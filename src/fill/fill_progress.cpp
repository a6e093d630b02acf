/*
 * Shows the caption and row of a running fill in a form that the Context supplies. A show call
 * must come first, as setRow and close do nothing without a loaded window; setRow rebuilds its
 * text only when it cannot count on from the last row.
 */
#include "fill/fill_progress.h"

#include <charconv>

#include "formkit/frm_display.h"
#include "shell/context.h"

namespace vlrs {

bool FillProgress::isOpen() const {
  return window_ != nullptr && window_->isLoaded();
}

void FillProgress::show(std::string_view caption, std::int32_t row) {
  window_ = &ctx_.form<frmDisplay>();
  window_->Cancel_Process.setVisible(false);  // the fill does not stop on it
  setRow(caption, row);
  ctx_.ui().showModeless(*window_);
}

void FillProgress::setRow(std::string_view caption, std::int32_t row) {
  if (!isOpen()) return;
  if (captionLength_ != caption.size() || std::string_view(text_).substr(0, captionLength_) != caption) {
    text_.assign(caption);
    captionLength_ = caption.size();
    // -1 fails the row_ > 0 test below, so the digits are written afresh.
    row_ = -1;
  }
  if (row == row_ + 1 && row_ > 0) {
    // The next row of a walk: the digits count on in place.
    std::size_t i = text_.size();
    while (i > captionLength_ && text_[i - 1] == '9') text_[--i] = '0';
    if (i > captionLength_) {
      ++text_[i - 1];
    } else {
      // From 99 to 100: both nines became 0, then a 1 goes in before them.
      text_.insert(captionLength_, 1, '1');
    }
  } else {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    text_.resize(captionLength_);
    text_.append(digits, end);
  }
  row_ = row;
  window_->Label1.setCaptionText(text_);
}

void FillProgress::close() {
  if (isOpen()) window_->unload();
}

}  // namespace vlrs
