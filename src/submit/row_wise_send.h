#pragma once
#include "send/send_dialog.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"
#include "submit/send_checks.h"

namespace vlrs {

class Context;

// SendSMS of the send form: walks the chosen rows of the active sheet, takes one mobile number and
// the placeholder cells per row, optionally shows the preview, and submits every accepted row in one
// bulk request; the outcome is shown in a box. Hands over to the grouped send while "Advance Options"
// is ticked. True when a request was posted and its answer shown, or when no row had a number; false
// when the run stopped early or failed. The send form is hidden during the walk and shown again on
// every way out.
SendOutcome RowWiseSend(Context& ctx, const SendPlan& plan, SendDialog& dialog,
                        const SendChecks& checks = {});

}  // namespace vlrs
