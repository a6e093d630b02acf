#include "cli/command_unbuilt.h"
#include "cli/commands.h"

namespace vlrs::cli {

// Will open WORKBOOK, show frmClient_MNO_Map through the add-in's "Fill Mobile Numbers", answer its
// open-file dialog with --source, fill its column lists and press its fill button, then save.
int RunFill(const Invocation& /*inv*/, const SessionSetup& /*setup*/) {
  return NotInThisBuild("fill", "the mobile-number fill form (frmClient_MNO_Map)");
}

}  // namespace vlrs::cli
