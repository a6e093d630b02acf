/*
 * Chooses the page for a bulk send, adds the request fields that have their own encoding or
 * companion field, and words the answer. The setters return the request itself so that calls can
 * be chained, and the fields land in the body in call order.
 */
#include "submit/bulk_request.h"

#include <algorithm>

#include "base/text.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"

namespace vlrs {

std::size_t CountNumbers(std::string_view numberList) {
  if (numberList.empty()) return 0;
  // Counts commas, not digits: "1,2" gives 2, and a trailing comma adds one more.
  return static_cast<std::size_t>(std::count(numberList.begin(), numberList.end(), ',')) + 1;
}

std::string EscapeAngleBrackets(std::string_view templateText) {
  // The first replacement text holds no ">", so the second pass leaves it intact.
  return ReplaceAll(ReplaceAll(templateText, "<", "|VLRS_LT|"), ">", "|VLRS_GT|");
}

std::string_view BulkSendPage(bool scheduled, std::size_t numberCount, SmallSchedulePage smallSchedulePage) {
  const bool large = IsLargeRequest(numberCount);
  if (!scheduled) return large ? kPageSendBulkLarge : kPageSendBulk;
  // Size is decided first: with 1002 numbers or more, smallSchedulePage has no effect.
  if (large) return kPageScheduleLarge;
  return smallSchedulePage == SmallSchedulePage::PerRecipientTimes ? kPageScheduleDynamic : kPageSchedule;
}

BulkRequest& BulkRequest::user(std::string_view userName) {
  body_.addUser(userName);
  return *this;
}

BulkRequest& BulkRequest::scrambledPassword(std::string_view password, const LocalDateTime& now,
                                            Random& random) {
  body_.addPasswd(password, now, random);
  return *this;
}

BulkRequest& BulkRequest::plainPassword(std::string_view password) {
  body_.addUnscrambledPasswd(password);
  return *this;
}

BulkRequest& BulkRequest::senderName(std::string_view value) {
  body_.addVersion(kVersion10);
  return add("SenderName", value);
}

BulkRequest& BulkRequest::resellerDomain(std::string_view domain) {
  body_.addResellerDomain(domain);
  return *this;
}

std::string BulkAnswerText(const HttpReply& reply, std::int64_t sentCount, bool scheduledWording) {
  // The count shown is the caller's, not one read from the answer.
  if (reply.body == kStatusSuccess) {
    return std::to_string(sentCount) +
           (scheduledWording ? " SMS Messages Scheduled Successfully" : " SMS Messages Sent");
  }
  if (reply.body.empty()) return NoReplyText(kSendFailureNotice, reply.failedStatus);
  return StatusTextOrReply(reply.body, RequestKind::Send);
}

}  // namespace vlrs
