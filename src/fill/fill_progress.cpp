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
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, row).ptr;
  text_.assign(caption);
  text_.append(digits, end);
  window_->Label1.setCaptionText(text_);
}

void FillProgress::close() {
  if (isOpen()) window_->unload();
}

}  // namespace vlrs
