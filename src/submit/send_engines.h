#pragma once
#include "submit/send_checks.h"

namespace vlrs {

class Context;

// Makes the send form with the submission engines of this layer: SendSMS is the row-wise send (and
// the grouped send behind "Advance Options"), SendFilterSMS the filtered send. Every send of the
// engines is checked against `checks`.
void InstallSendEngines(Context& ctx, SendChecks checks = {});

}  // namespace vlrs
