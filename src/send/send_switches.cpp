/*
 * Keeps one table of control names for each switch, and KeptDisabled looks a name up in the tables
 * of the switches that are on. Names are matched exactly, including case. The returned spans point
 * at constants that live as long as the program, so callers may keep them.
 */
#include "send/send_switches.h"

#include <algorithm>
#include <array>

namespace vlrs {

namespace {

constexpr std::array<std::string_view, 4> kAdvanceOptionsDisables = {"txtRows", "optRows", "cmdFilter",
                                                                     "Check_RemoveDuplicates"};
constexpr std::array<std::string_view, 1> kSetSchedulerDisables = {"chkFlash"};

bool Lists(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::span<const std::string_view> ControlsDisabledBy(SendSwitch s) {
  switch (s) {
    case SendSwitch::AdvanceOptions:
      return kAdvanceOptionsDisables;
    case SendSwitch::SetScheduler:
      return kSetSchedulerDisables;
  }
  // Reached only by a value outside the enumerators; the empty span then matches no name.
  return {};
}

bool KeptDisabled(std::string_view controlName, bool advanceOptions, bool setScheduler) {
  return (advanceOptions && Lists(ControlsDisabledBy(SendSwitch::AdvanceOptions), controlName)) ||
         (setScheduler && Lists(ControlsDisabledBy(SendSwitch::SetScheduler), controlName));
}

}  // namespace vlrs
