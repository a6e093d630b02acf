#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlrs {

class Context;
class frmDisplay;

// The progress window of one fill, told the row of every step. Once the user has closed it the fill
// runs on and the window stays closed. Holds the window for the length of one handler, as the
// Context keeps an unloaded form until no handler runs.
class FillProgress {
 public:
  explicit FillProgress(Context& ctx) : ctx_(ctx) {}
  FillProgress(const FillProgress&) = delete;
  FillProgress& operator=(const FillProgress&) = delete;

  // Shows the window modeless with `caption` and the row, without its Cancel button.
  void show(std::string_view caption, std::int32_t row);
  // `caption` followed by the row number.
  void setRow(std::string_view caption, std::int32_t row);
  void close();

 private:
  bool isOpen() const;

  Context& ctx_;
  frmDisplay* window_ = nullptr;
  std::string text_;  // reused for every row
  // text_ is the caption of this length followed by the digits of row_.
  std::size_t captionLength_ = 0;
  std::int32_t row_ = -1;
};

}  // namespace vlrs
