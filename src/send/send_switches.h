#pragma once
#include <span>
#include <string_view>

namespace vlrs {

// The send form's two check boxes that keep other controls disabled while they are checked.
enum class SendSwitch {
  AdvanceOptions,  // chkAdvance: messages grouped by a column
  SetScheduler,    // chkSetScheduler: messages scheduled
};

// The controls a switch keeps disabled, by name. The form enables and disables them from this list, and
// the command line refuses an option that needs one of them while its switch is on.
std::span<const std::string_view> ControlsDisabledBy(SendSwitch s);

// True when `controlName` is kept disabled by one of the switches that are on.
bool KeptDisabled(std::string_view controlName, bool advanceOptions, bool setScheduler);

}  // namespace vlrs
