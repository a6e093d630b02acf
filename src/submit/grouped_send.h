#pragma once

namespace vlrs {

class frmSendSMS;

// The grouped send ("Advance Options"): one message per run of rows sharing the group column's value.
// NOT YET BUILT: it sends nothing, shows nothing and gives false. SendSMS hands over to it while
// "Advance Options" is ticked (a switch the form keeps hidden).
bool SendGroupedSMS(frmSendSMS& form);

}  // namespace vlrs
