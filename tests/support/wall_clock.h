#pragma once
// The machine's own clock for tests that talk to processes which read it (the command line, a local
// gateway without a frozen clock).
#include "base/date_time.h"

namespace vlrs::testing {

LocalDateTime MachineLocalNow();

// Sleeps through the last `seconds` of the current minute, so that a step which reads the clock in
// two processes (a form counting minutes, the gateway counting them again) sees one minute in both.
void WaitOutMinuteEnd(int seconds = 2);

}  // namespace vlrs::testing
