/*
 * Holds the gateway's page paths as constants, shared by the code that posts to them and the code
 * that recognizes them by exact comparison.
 */
#pragma once
#include <string_view>

namespace vlrs {

// Gateway pages as HttpPost takes them (no leading "/").
inline constexpr std::string_view kPageLoginCheck = "SMS_Excel/LoginCheck.asp";
inline constexpr std::string_view kPageGetBalance = "SMS_Excel/Get_Balance.asp";
inline constexpr std::string_view kPageUserMessages = "SMS_Excel/SaveUserMessageExcel07.asp";
// This page and the four after it are the ones IsBulkSendPage lists. A new page for bulk
// submissions must be added there as well, or its posts pass through without a journal row or a
// question.
inline constexpr std::string_view kPageSendBulk = "SMS_Excel/SaveExcelData_V2.asp";
inline constexpr std::string_view kPageSendBulkLarge = "SMS_Excel_1/SaveBulkSMS.aspx";
inline constexpr std::string_view kPageSchedule = "SMS_Excel/SaveSchedulerData_Excel.asp";
inline constexpr std::string_view kPageScheduleDynamic = "SMS_Excel/SaveSchedulerData_Excel_Dynamic.asp";
inline constexpr std::string_view kPageScheduleLarge = "SMS_Excel_1/SaveSchedulerData_Excel.aspx";
inline constexpr std::string_view kPageDeliveryReport = "SMS_Excel/Get_DR.asp";
inline constexpr std::string_view kPageScheduledJobs = "SMS_Excel/getScheduledData_Excel.asp";
inline constexpr std::string_view kPageEditDeleteScheduler = "SMS_Excel/EditDeleteScheduler.asp";

// The one GET: appended to BaseURL, so it starts with "/".
inline constexpr std::string_view kPathGetModes = "/SMS_Excel/Get_Modes.asp";

}  // namespace vlrs
