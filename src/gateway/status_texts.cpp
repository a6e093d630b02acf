#include "gateway/status_texts.h"

namespace vlrs {

std::optional<std::string_view> StatusText(std::string_view reply, RequestKind kind) {
  if (reply == kStatusNoBalance) return kNoBalanceText;
  if (reply == kStatusInvalidUser) return kInvalidUserText;
  if (reply == kStatusInvalidPassword) return kInvalidPasswordText;
  if (reply == kStatusAccountBlocked) return kAccountBlockedText;
  if (reply == kStatusInvalidParameters && kind == RequestKind::DeliveryReport) return kInvalidParametersText;
  if (reply == kStatusGatewayError) {
    switch (kind) {
      case RequestKind::Login:
        return kLoginErrorText;
      case RequestKind::Send:
        return kSendErrorText;
      case RequestKind::DeliveryReport:
        return kReportErrorText;
    }
  }
  return std::nullopt;
}

std::string StatusTextOrReply(std::string_view reply, RequestKind kind) {
  return std::string(StatusText(reply, kind).value_or(reply));
}

}  // namespace vlrs
