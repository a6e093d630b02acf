#include "cli/command_unbuilt.h"
#include "cli/commands.h"

namespace vlrs::cli {

// Will log in, show frmScheduler through the add-in's "Scheduler", and print its job list, or select
// job N and delete or reschedule it with the form's own buttons and picker.
int RunJobs(const Invocation& /*inv*/, const SessionSetup& /*setup*/) {
  return NotInThisBuild("jobs", "the scheduled-jobs form (frmScheduler)");
}

}  // namespace vlrs::cli
