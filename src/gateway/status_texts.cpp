/*
 * Turns a gateway reply into the text to show: StatusText matches whole status codes, and
 * StatusTextOrReply falls back to the reply itself, which ReplyExcerpt cuts to length.
 */
#include "gateway/status_texts.h"

namespace vlrs {

std::optional<std::string_view> StatusText(std::string_view reply, RequestKind kind) {
  if (reply == kStatusNoBalance) return kNoBalanceText;
  if (reply == kStatusInvalidUser) return kInvalidUserText;
  if (reply == kStatusInvalidPassword) return kInvalidPasswordText;
  if (reply == kStatusAccountBlocked) return kAccountBlockedText;
  // For a login or a send this code falls through to nullopt, so the caller sees the bare reply.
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
  if (const auto text = StatusText(reply, kind)) return std::string(*text);
  return ReplyExcerpt(reply);
}

std::string ReplyExcerpt(std::string_view reply) {
  // UTF-8: a character starts at every byte that is no continuation byte.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if ((static_cast<unsigned char>(reply[i]) & 0xC0) == 0x80) continue;
    // Reached only where a character beyond the limit starts, so a reply of exactly 2000
    // characters comes back whole and no character is split.
    if (chars == kMaxReplyExcerptChars) return std::string(reply.substr(0, i)) + "\u2026";
    ++chars;
  }
  return std::string(reply);
}

}  // namespace vlrs
