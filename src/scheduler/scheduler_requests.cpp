/*
 * Builds the bodies of the three job requests, each adding its own fields before the credentials
 * and the version, so the order of the calls fixes the order of the fields.
 */
#include "scheduler/scheduler_requests.h"

#include "gateway/request_body.h"
#include "shell/context.h"

namespace vlrs {

std::string JobListBody(Context& ctx) {
  RequestBody body;
  body.add("getScheduledSMS", "Y").addCredentials(ctx).addVersion(kVersion10);
  return body.release();
}

std::string DeleteJobBody(Context& ctx, std::string_view ids) {
  RequestBody body;
  body.add("schIDs", ids).addCredentials(ctx).addVersion(kVersion10);
  return body.release();
}

std::string RescheduleJobBody(Context& ctx, std::string_view ids, std::int64_t minutesFromNow) {
  RequestBody body;
  body.add("schIDs", ids)
      .add("newDateTimeMin", std::to_string(minutesFromNow))
      .addCredentials(ctx)
      .addVersion(kVersion10);
  return body.release();
}

}  // namespace vlrs
