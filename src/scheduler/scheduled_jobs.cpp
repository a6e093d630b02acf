/*
 * Turns the gateway's reply into list rows. Minutes in each record become a delivery text counted
 * from one shared `now`, and neighbouring records that agree in title and text merge. One job
 * stays open during the walk and is pushed when a differing record arrives, so equal jobs that are
 * not adjacent remain separate rows.
 */
#include "scheduler/scheduled_jobs.h"

#include <cmath>

#include "base/number_text.h"
#include "base/text.h"
#include "gateway/status_texts.h"

namespace vlrs {

namespace {

// Far more minutes than the calendar holds; keeps the arithmetic exact.
constexpr double kMaxMinutes = 1e10;

}  // namespace

std::optional<std::string> DeliveryText(const LocalDateTime& now, std::string_view minutesText) {
  const auto minutes = ParseNumber(minutesText);
  // Bounding the value first matters because casting a double beyond the int64 range is undefined
  // in C++.
  if (!minutes || !std::isfinite(*minutes) || std::fabs(*minutes) > kMaxMinutes) return std::nullopt;
  const LocalDateTime due = AddMinutes(now, static_cast<std::int64_t>(RoundHalfEven(*minutes)));
  if (!IsValidDateTime(due)) return std::nullopt;
  return FormatDateTime(due, kDeliveryFormat);
}

std::optional<LocalDateTime> ParseDeliveryText(std::string_view text) {
  return ParseDateTime(text);
}

bool IsMalformedJobList(std::string_view reply) {
  const std::size_t first = reply.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && reply[first] == '<' && reply != kStatusGatewayError;
}

std::vector<ScheduledJob> ReadScheduledJobs(std::string_view reply, const LocalDateTime& now) {
  std::vector<ScheduledJob> jobs;
  if (reply.find(',') == std::string_view::npos || reply.find('-') == std::string_view::npos) return jobs;
  if (IsMalformedJobList(reply)) return jobs;

  std::optional<ScheduledJob> current;
  // Dropping the last character removes the closing comma, which would otherwise leave an empty
  // record. For example, "7-A-x-30,8-A-x-30," yields one job with count 2 and ids "7,8".
  for (const std::string& record : Split(reply.substr(0, reply.size() - 1), ",")) {
    const std::vector<std::string> fields = Split(record, "-");
    const std::optional<std::string> delivery =
        fields.size() >= 4 ? DeliveryText(now, fields[3]) : std::nullopt;
    if (!delivery) {
      if (current) {
        ++current->count;
        current->ids += ',';
        current->ids += fields[0];
      } else {
        current = ScheduledJob{fields.size() > 1 ? fields[1] : std::string(), 1, std::string(), fields[0]};
      }
      continue;
    }
    // A delivery text exists only for records of four or more fields, so fields[1] can be read
    // here.
    if (current && *delivery == current->delivery && fields[1] == current->title) {
      ++current->count;
      current->ids += ',';
      current->ids += fields[0];
      continue;
    }
    if (current) jobs.push_back(std::move(*current));
    current = ScheduledJob{fields[1], 1, *delivery, fields[0]};
  }
  if (current) jobs.push_back(std::move(*current));
  return jobs;
}

}  // namespace vlrs
