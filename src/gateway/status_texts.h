#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// Status replies of the gateway; a reply counts as one only when it is the code as whole text.
inline constexpr std::string_view kStatusSuccess = "000";
inline constexpr std::string_view kStatusNoBalance = "001";
inline constexpr std::string_view kStatusInvalidUser = "002";
inline constexpr std::string_view kStatusInvalidPassword = "003";
inline constexpr std::string_view kStatusAccountBlocked = "0110";
inline constexpr std::string_view kStatusInvalidParameters = "005";  // delivery reports only
inline constexpr std::string_view kStatusGatewayError = "<ERROR>";

inline constexpr std::string_view kNoBalanceText = "No Balance. Please buy SMS credits from DOZ_Izazureduru";
inline constexpr std::string_view kInvalidUserText = "Invalid User Name";
inline constexpr std::string_view kInvalidPasswordText = "Invalid Password";
inline constexpr std::string_view kAccountBlockedText = "Your account has been blocked";
inline constexpr std::string_view kInvalidParametersText = "Invalid Parameters";

// "<ERROR>" per kind of request.
inline constexpr std::string_view kLoginErrorText = "Error occured while Logging to DOZ_Izazureduru";
inline constexpr std::string_view kSendErrorText = "Error occured while sending SMS messages";
inline constexpr std::string_view kReportErrorText = "Error occured while retrieving delivery report";

// No reply to saving or fetching templates.
inline constexpr std::string_view kCheckConnectionText =
    "Please Check Your Internet Connection & Proxy Settings";

// No reply to a row-wise or grouped send.
inline constexpr std::string_view kSendFailureNotice =
    "Request/Response Failure!!!\r\n"
    "\r\n"
    "This has happened due to any of the following reasons...\r\n"
    "\r\n"
    "1) No Internet Connection \r\n"
    "\r\n"
    "2) Invalid Proxy Settings\r\n"
    "\r\n"
    "3) Connection lost, \r\n"
    "    In this case, It may also be possible that your messages has been sent,\r\n"
    "    So please check delivery reports before sending again.";

enum class RequestKind {
  Login,
  Send,  // send, schedule, template and scheduled-job requests
  DeliveryReport,
};

// The fixed text of a status reply for that kind of request; nothing for "000", for an empty reply and
// for anything else (those texts are the requesting command's own).
std::optional<std::string_view> StatusText(std::string_view reply, RequestKind kind);

// StatusText, or the reply itself (its ReplyExcerpt) when it is no status of that request.
std::string StatusTextOrReply(std::string_view reply, RequestKind kind);

// The most characters of a reply a box shows (and the journal keeps).
inline constexpr std::size_t kMaxReplyExcerptChars = 2000;
// The reply as a box shows it: a longer one is cut after kMaxReplyExcerptChars characters and ends
// in "…".
std::string ReplyExcerpt(std::string_view reply);

}  // namespace vlrs
