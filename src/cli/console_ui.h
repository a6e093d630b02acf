#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "cli/progress_meter.h"
#include "cli/terminal.h"
#include "ui/headless_ui.h"

namespace vlrs::cli {

// The forms' screen on a console. Every message box is one line "TITLE: TEXT": information and plain
// boxes on standard output, critical ones on standard error. A question takes the answer of --yes or
// --no, else is asked on a terminal, else gets No (or Cancel) with a line that says so. The progress
// window's text is shown by a ProgressMeter. An input box takes the text a command queued for it
// (queueInput), else is asked on a terminal, else is cancelled. Everything a HeadlessUi records stays
// recorded, so the commands judge their outcome by the boxes the forms showed.
class ConsoleUi : public ui::HeadlessUi {
 public:
  ConsoleUi(std::ostream& out, std::ostream& err, AnswerPolicy policy, Terminal terminal);

  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override;
  std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                      std::string_view defaultText) override;
  void pumpEvents() override;
  void showModeless(ui::Form& form) override;

  // A question of the front end itself, answered like the forms' questions; true for Yes.
  bool confirm(std::string_view question);
  // The next question gets No whatever the policy: it ends a retry that --yes would repeat forever.
  void declineNextQuestion() { declineNext_ = true; }

  // A line of the front end on standard output, and one on standard error ("vlrs: TEXT").
  void say(std::string_view line);
  void warn(std::string_view line);

  ProgressMeter& progress() { return progress_; }
  std::ostream& out() { return out_; }

 private:
  ui::Answer answer(ui::Buttons buttons);
  void watchProgressWindow(ui::Form& form);

  std::ostream& out_;
  std::ostream& err_;
  AnswerPolicy policy_;
  Terminal terminal_;
  ProgressMeter progress_;
  bool declineNext_ = false;
  const ui::Form* watched_ = nullptr;
};

}  // namespace vlrs::cli
