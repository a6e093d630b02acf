/*
 * Sets form controls on behalf of command-line options and turns the form's resistance into
 * CliError. Each setter checks that the control is enabled, changes it, then calls afterChange,
 * which takes a new box in the ConsoleUi as a refusal. The box count seen last is held in boxes_,
 * so one box answers one change only.
 */
#include "cli/form_driver.h"

#include "base/text.h"
#include "cli/cli_error.h"

namespace vlrs::cli {

void RefuseDisabled(std::string_view controlName, std::string_view option) {
  throw CliError(std::string(option) + " cannot be used here: the form keeps " + std::string(controlName) +
                 " disabled with the other options given");
}

void RequireListed(const ui::ComboBox& combo, std::string_view entry, std::string_view option) {
  if (combo.find(entry) >= 0) return;
  std::string offered;
  if (combo.listCount() > 0) {
    // Names the first and last entries as the range on offer; an empty list adds nothing to the
    // message.
    offered = ": the form offers " + combo.item(0);
    if (combo.listCount() > 1) offered += " to " + combo.item(combo.listCount() - 1);
  }
  throw CliError(std::string(option) + " " + std::string(entry) + " is not in the form's list" + offered);
}

void FormDriver::requireEnabled(const ui::Control& c, std::string_view option) const {
  if (!c.enabled()) RefuseDisabled(c.name(), option);
}

bool FormDriver::formAnswered() {
  const std::size_t now = ui_.boxes().size();
  const bool answered = now != boxes_;
  // Asking uses up the answer. A box shown between two setter calls, with no formAnswered call
  // after it, is put down to the next option.
  boxes_ = now;
  return answered;
}

void FormDriver::afterChange(std::string_view option) {
  if (formAnswered()) throw CliError("the form refused " + std::string(option));
}

void FormDriver::type(ui::TextBox& box, std::string_view text, std::string_view option) {
  requireEnabled(box, option);
  // A maxLength of 0 means no limit.
  if (box.maxLength() > 0 && CharCount(text) > static_cast<std::size_t>(box.maxLength())) {
    throw CliError(std::string(option) + " takes at most " + std::to_string(box.maxLength()) +
                   " characters (the form's " + box.name() + " box)");
  }
  box.setText(std::string(text));
  afterChange(option);
}

void FormDriver::tick(ui::CheckBox& box, std::string_view option) {
  requireEnabled(box, option);
  box.setValue(1);
  afterChange(option);
  // A handler may have cleared the tick without showing a box, so the value is read back.
  if (!box.checked()) throw CliError("the form refused " + std::string(option));
}

void FormDriver::select(ui::OptionButton& button, std::string_view option) {
  requireEnabled(button, option);
  button.setValue(true);
  afterChange(option);
}

void FormDriver::choose(ui::ComboBox& combo, std::string_view entry, std::string_view option) {
  requireEnabled(combo, option);
  RequireListed(combo, entry, option);
  combo.setListIndex(combo.find(entry));
  afterChange(option);
}

}  // namespace vlrs::cli
