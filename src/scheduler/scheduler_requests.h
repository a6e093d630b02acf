#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vlrs {

class Context;

// The bodies of the scheduled-job requests; user and passwd are the logged-in user's (the password
// scrambled anew at every call, so building may throw as the scrambler does).
// "getScheduledSMS=Y&user=...&passwd=...&ver=1.0"
std::string JobListBody(Context& ctx);
// "schIDs=IDS&user=...&passwd=...&ver=1.0"
std::string DeleteJobBody(Context& ctx, std::string_view ids);
// "schIDs=IDS&newDateTimeMin=N&user=...&passwd=...&ver=1.0"
std::string RescheduleJobBody(Context& ctx, std::string_view ids, std::int64_t minutesFromNow);

}  // namespace vlrs
