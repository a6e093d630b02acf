#pragma once
#include <memory>

#include "ports/resend_check.h"
#include "submit/do_not_send_check.h"

namespace vlrs {

// What the engines check a send against beyond the plan: the resend check asked before every post
// (the send journal's; not owned, it must outlive the engines) and where the do-not-send list is read
// at every send. Either may be missing: nothing is asked, nothing is listed.
struct SendChecks {
  ResendCheck* resend = nullptr;
  std::shared_ptr<const DoNotSendSource> doNotSend;
};

}  // namespace vlrs
