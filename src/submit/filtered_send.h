#pragma once
#include <string>
#include "send/send_dialog.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"
#include "submit/send_checks.h"

namespace vlrs {

class Context;

// SendFilterSMS of the send form: copies the chosen rows with a usable mobile number into a work
// record set (the mobile number, every template placeholder and every column the formula names),
// keeps the records that meet the filter formula, asks whether to send that many, and submits them
// in one bulk request. The send form stays shown. True once the run got past the filter (whatever
// the user answered afterwards); false when it stopped before, or failed.
//
// A formula the filter cannot read, or whose values do not suit their columns, is refused with a
// box that says what is wrong, and nothing is sent. Once the template has a placeholder, a cell that
// cannot be read (a name that is no column) counts as empty, as does a value that does not fit its
// field.
SendOutcome FilteredSend(Context& ctx, const SendPlan& plan, SendDialog& dialog, const std::string& formula,
                         const SendChecks& checks = {});

}  // namespace vlrs
