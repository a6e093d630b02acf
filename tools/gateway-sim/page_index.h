#pragma once
#include <string>
#include <string_view>

namespace vlrs::sim {

enum class Page {
  LoginCheck,
  GetBalance,
  GetModes,
  Templates,
  SendImmediate,
  SendImmediateBulk,
  SendScheduled,
  SendScheduledDynamic,
  SendScheduledBulk,
  DeliveryReports,
  ScheduledJobs,
  EditDeleteScheduler,
  ResellerInfo
};

struct PageInfo {
  Page page;
  const char* path;  // as the client writes it, without the leading "/"
  const char* method;
  bool send = false;       // a bulk send page
  bool scheduled = false;  // a send page that schedules
  bool bulk = false;       // an SMS_Excel_1 page (plain password allowed, template escaped)
};

// The page for a request path ("/SMS_Excel/LoginCheck.asp"); like the real server, the letter case of
// the path does not matter. Nothing for an unknown path.
const PageInfo* FindPage(std::string_view path);

// The key under which faults are set: the path without the leading "/", in lower case ("*" stays).
std::string PageKey(std::string_view path);

}  // namespace vlrs::sim
