#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace vlrs {

// How a job's delivery moment is shown: "05 Jan 2010 10:30 PM".
inline constexpr std::string_view kDeliveryFormat = "dd mmm yyyy hh:mm AM/PM";

// One row of the scheduled-jobs list: messages that follow each other in the gateway's reply with the
// same title and the same delivery text.
struct ScheduledJob {
  std::string title;
  int count = 1;
  std::string delivery;  // kDeliveryFormat
  std::string ids;       // schedule identifiers joined by ","
  bool operator==(const ScheduledJob&) const = default;
};

// The delivery text of a message due `minutesText` minutes after `now`; nothing when the text is no
// number or the moment falls outside the calendar.
std::optional<std::string> DeliveryText(const LocalDateTime& now, std::string_view minutesText);

// A delivery text read back; nothing for any other text.
std::optional<LocalDateTime> ParseDeliveryText(std::string_view text);

// The jobs of a reply to the job request, in reply order. The reply is records each followed by ",",
// fields separated by "-": identifier, title, (unused), minutes until delivery. A reply without any ","
// or without any "-" has no jobs. A record with fewer than four fields or a field 3 that is no number
// joins the job before it (its identifier counts there); as the first record it starts a job.
std::vector<ScheduledJob> ReadScheduledJobs(std::string_view reply, const LocalDateTime& now);

// A job list has no markers of its own; a reply that begins with markup ("<", after blanks) is an
// error page, not a list: it has no jobs and is shown as an error.
bool IsMalformedJobList(std::string_view reply);
inline constexpr std::string_view kMalformedJobListText =
    "The gateway's reply is no list of scheduled jobs:\n\n";

}  // namespace vlrs
