#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/console_ui.h"
#include "ui/controls.h"

namespace vlrs::cli {

// The refusals of an option the form would not take, in the words a user meets on the form: a
// control it keeps disabled, an entry its list does not hold (thrown as CliError).
[[noreturn]] void RefuseDisabled(std::string_view controlName, std::string_view option);
void RequireListed(const ui::ComboBox& combo, std::string_view entry, std::string_view option);

// Fills a form's controls from command-line options as a user would, so the form's own handlers run,
// and stops the command when the form refuses: a control the form keeps disabled, a text longer than
// its box takes, an entry its list does not hold, or a box the form showed in answer. Each refusal
// throws CliError naming the option.
class FormDriver {
 public:
  explicit FormDriver(ConsoleUi& ui) : ui_(ui), boxes_(ui.boxes().size()) {}

  void type(ui::TextBox& box, std::string_view text, std::string_view option);
  void tick(ui::CheckBox& box, std::string_view option);
  void select(ui::OptionButton& button, std::string_view option);
  // Selects the list entry equal to `entry`.
  void choose(ui::ComboBox& combo, std::string_view entry, std::string_view option);

  // True when the form showed a box since the last call (or since the driver was made).
  bool formAnswered();

 private:
  void requireEnabled(const ui::Control& c, std::string_view option) const;
  void afterChange(std::string_view option);

  ConsoleUi& ui_;
  std::size_t boxes_;
};

}  // namespace vlrs::cli
