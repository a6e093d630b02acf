#include "cli/command_unbuilt.h"
#include "cli/commands.h"

namespace vlrs::cli {

// Will open WORKBOOK, log in, show frmDR through the add-in's "Delivery Report", fill the sheet name
// and the date range, press its retrieve button and save the workbook (to --output or over itself).
int RunReport(const Invocation& /*inv*/, const SessionSetup& /*setup*/) {
  return NotInThisBuild("report", "the delivery-report form (frmDR)");
}

}  // namespace vlrs::cli
