#include "submit/grouped_send.h"

namespace vlrs {

// Not yet built; see the header.
bool SendGroupedSMS(frmSendSMS& /*form*/) {
  return false;
}

}  // namespace vlrs
