#pragma once
#include <string_view>

namespace vlrs {

class Context;

// The engines' access to the progress window frmDisplay. Once the window is gone (closed by its
// Cancel button, or unloaded here) the text and button calls leave it closed instead of bringing
// back a hidden window.
class ProgressWindow {
 public:
  explicit ProgressWindow(Context& ctx) : ctx_(ctx) {}

  // Loads the window if needed, sets its text and shows it beside the host.
  void show(std::string_view text);
  void setText(std::string_view text);
  void setCancelVisible(bool visible);
  void unload();
  bool isOpen() const;

 private:
  Context& ctx_;
};

}  // namespace vlrs
