// The gateway's reply to the scheduled-jobs request, read at a fuzzed moment: every message record
// lands in exactly one job (a reply that is markup is no list at all), and every delivery text reads
// back as the moment it shows.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "scheduler/scheduled_jobs.h"
#include "support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  vlrs::LocalDateTime now;
  now.year = in.ConsumeIntegralInRange(1, 9999);
  now.month = in.ConsumeIntegralInRange(1, 12);
  now.day = in.ConsumeIntegralInRange(1, vlrs::DaysInMonth(now.year, now.month));
  now.hour = in.ConsumeIntegralInRange(0, 23);
  now.minute = in.ConsumeIntegralInRange(0, 59);
  now.second = in.ConsumeIntegralInRange(0, 59);
  const std::string reply = in.ConsumeRemainingBytesAsString();

  const auto jobs = vlrs::ReadScheduledJobs(reply, now);
  if (reply.find(',') == std::string::npos || reply.find('-') == std::string::npos ||
      vlrs::IsMalformedJobList(reply)) {
    // No records, or an error page instead of a list: no jobs.
    VLRS_FUZZ_CHECK(jobs.empty());
  } else {
    // The records are what stands before the final character, split at ",".
    const auto records = 1 + std::count(reply.begin(), reply.end() - 1, ',');
    long counted = 0;
    for (const auto& job : jobs) {
      VLRS_FUZZ_CHECK(job.count >= 1);
      counted += job.count;
    }
    VLRS_FUZZ_CHECK(counted == records);
  }
  for (const auto& job : jobs) {
    if (job.delivery.empty()) continue;
    const auto moment = vlrs::ParseDeliveryText(job.delivery);
    VLRS_FUZZ_CHECK(moment.has_value());
    VLRS_FUZZ_CHECK(vlrs::FormatDateTime(*moment, vlrs::kDeliveryFormat) == job.delivery);
  }
  if (const auto text = vlrs::DeliveryText(now, reply)) {
    VLRS_FUZZ_CHECK(vlrs::ParseDeliveryText(*text).has_value());
  }
  return 0;
}
