#pragma once
#include <string_view>

#include "formkit/progress_window.h"
#include "send/send_dialog.h"

namespace vlrs {

class Context;

// A send dialog's boxes, pointer and progress window on the Context's UI and its progress window
// (frmDisplay); each front end adds the steps of its own form.
class UiSendDialog : public SendDialog {
 public:
  explicit UiSendDialog(Context& ctx) : ctx_(ctx), progress_(ctx) {}

  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override;
  ui::Pointer pointer() override;
  void setPointer(ui::Pointer pointer) override;
  void pumpEvents() override;
  void showProgress(std::string_view text) override { progress_.show(text); }
  void setProgressText(std::string_view text) override { progress_.setText(text); }
  void setProgressCancelVisible(bool visible) override { progress_.setCancelVisible(visible); }
  void closeProgress() override { progress_.unload(); }

 protected:
  Context& context() const { return ctx_; }

 private:
  Context& ctx_;
  ProgressWindow progress_;
};

}  // namespace vlrs
