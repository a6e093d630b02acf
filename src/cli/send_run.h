#pragma once
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/schedule_text.h"

namespace vlrs {
class frmSendSMS;
}

namespace vlrs::cli {

class Session;

// A send as the command line gives it, checked before anything is started: the message text (read
// from its file), the column letters and the schedule.
struct SendRequest {
  SendOptions options;
  std::string message;
  std::optional<ScheduleText> schedule;
};

// Throws CliError: wrong usage (status 2), or a text that cannot be read (status 1).
SendRequest ReadSendRequest(const SendOptions& options);

// The send form as the add-in's "Send SMS" opens it on the active workbook, logging in first when
// nobody is; nothing (after a line on standard error) when it did not open.
frmSendSMS* OpenSendForm(Session& session);

// The send on the active sheet of the session's active workbook, through the add-in's "Send SMS":
// the login form when nobody is logged in, then the send form, whose Send takes the inputs the
// options give (the same checks and boxes as its button). With --preview the preview form is read message by message and confirmed or cancelled by
// the answer to one question. The exit status: 0 when the gateway took the submission ("000").
int RunSendForm(Session& session, const SendRequest& plan);

}  // namespace vlrs::cli
