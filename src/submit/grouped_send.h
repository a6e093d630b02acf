#pragma once
#include "send/send_dialog.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"
#include "submit/send_checks.h"

namespace vlrs {

class Context;

// The grouped send ("Advance Options"): one message per run of adjacent rows sharing the value of the
// group column (cmbColumnWise), made of the header, one line per row (the template filled from the
// row) and the footer, sent to the number of the group's first row. The request carries the template
// "#A#" and each group's whole message as its value of A, so the gateway hands every recipient its
// own text. The send form stays shown. True once the walk finished and its outcome was shown, or
// when the preview was cancelled. A RuntimeError (a start row that is no number, a placeholder that
// names no column) ends the run and goes to SendSMS's error handling.
SendOutcome SendGroupedSMS(Context& ctx, const SendPlan& plan, SendDialog& dialog,
                           const SendChecks& checks = {});

}  // namespace vlrs
