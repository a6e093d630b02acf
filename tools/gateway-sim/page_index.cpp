/*
 * Resolves request paths against one fixed table of gateway pages and turns paths into lookup
 * keys. FindPage insists on the leading "/", while PageKey also takes a path without it. ASCII
 * letter case makes no difference in either.
 */
#include "page_index.h"

#include <array>

#include "base/text.h"

namespace vlrs::sim {

namespace {

// Entries that stop after the method keep send, scheduled and bulk at false. The size is written
// out, so adding a page means raising it too.
constexpr std::array<PageInfo, 13> kPages{{
    {Page::LoginCheck, "SMS_Excel/LoginCheck.asp", "POST"},
    {Page::GetBalance, "SMS_Excel/Get_Balance.asp", "POST"},
    {Page::GetModes, "SMS_Excel/Get_Modes.asp", "GET"},
    {Page::Templates, "SMS_Excel/SaveUserMessageExcel07.asp", "POST"},
    {Page::SendImmediate, "SMS_Excel/SaveExcelData_V2.asp", "POST", true, false, false},
    {Page::SendImmediateBulk, "SMS_Excel_1/SaveBulkSMS.aspx", "POST", true, false, true},
    {Page::SendScheduled, "SMS_Excel/SaveSchedulerData_Excel.asp", "POST", true, true, false},
    {Page::SendScheduledDynamic, "SMS_Excel/SaveSchedulerData_Excel_Dynamic.asp", "POST", true, true, false},
    {Page::SendScheduledBulk, "SMS_Excel_1/SaveSchedulerData_Excel.aspx", "POST", true, true, true},
    {Page::DeliveryReports, "SMS_Excel/Get_DR.asp", "POST"},
    {Page::ScheduledJobs, "SMS_Excel/getScheduledData_Excel.asp", "POST"},
    {Page::EditDeleteScheduler, "SMS_Excel/EditDeleteScheduler.asp", "POST"},
    {Page::ResellerInfo, "sms_excel/excel_resellerInfo.asp", "GET"},
}};

}  // namespace

const PageInfo* FindPage(std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  for (const auto& info : kPages) {
    // The whole path is compared, so a query string must already be cut off. The pointer leads
    // into the static table and is not the caller's to free.
    if (EqualsIgnoreCaseAscii(path, info.path)) return &info;
  }
  return nullptr;
}

// "/SMS_Excel/Get_DR.asp" and "sms_excel/get_dr.asp" both give "sms_excel/get_dr.asp".
std::string PageKey(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return ToLowerAscii(path);
}

}  // namespace vlrs::sim
