#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "gateway/request_body.h"
#include "ports/http_client.h"
#include "ports/random.h"

namespace vlrs {

// The bulk submission request shared by the row-wise, grouped and filtered sends: its fields, its
// pages and the texts its answers give.

// From this many numbers on a request is large: it goes to the pages under "SMS_Excel_1/".
inline constexpr std::size_t kLargeRequestNumbers = 1002;

// Items of a number list split at ","; an empty list has none.
std::size_t CountNumbers(std::string_view numberList);
inline bool IsLargeRequest(std::size_t numberCount) {
  return numberCount >= kLargeRequestNumbers;
}

// The large row-wise request carries its template with "<" and ">" escaped for the bulk handlers.
std::string EscapeAngleBrackets(std::string_view templateText);

// The page of a scheduled request of up to 1001 numbers differs between the engines: the row-wise
// send uses the page that also takes one time per recipient.
enum class SmallSchedulePage { PerRecipientTimes, SingleTime };
std::string_view BulkSendPage(bool scheduled, std::size_t numberCount, SmallSchedulePage smallSchedulePage);

// The fields in the order the gateway reads them; each engine adds those it sends, in this order.
// Values marked "as given" are put in as they stand (the caller encodes where it must).
class BulkRequest {
 public:
  explicit BulkRequest(std::size_t expectedBytes = 0) : body_(expectedBytes) {}

  BulkRequest& mobileNumbers(std::string_view numberList) { return add("mobilenumber", numberList); }
  // The same from pieces, each freed once it is in the body.
  BulkRequest& mobileNumbers(std::vector<std::string>& listPieces) {
    body_.addTaking("mobilenumber", listPieces);
    return *this;
  }
  BulkRequest& message(std::string_view encodedTemplate) { return add("message", encodedTemplate); }
  BulkRequest& cellData(std::string_view encodedField) { return add("MMCellData", encodedField); }
  // The same from pieces, each freed once it is in the body.
  BulkRequest& cellData(std::vector<std::string>& encodedPieces) {
    body_.addTaking("MMCellData", encodedPieces);
    return *this;
  }
  // user: the trimmed name, not encoded.
  BulkRequest& user(std::string_view userName);
  // passwd: UrlEncode(ScramblePassword(trimmed password)); throws as the scrambler does.
  BulkRequest& scrambledPassword(std::string_view password, const LocalDateTime& now, Random& random);
  // "passEncode=No" and passwd: UrlEncode(trimmed password), for large row-wise requests.
  BulkRequest& plainPassword(std::string_view password);
  // "ver=1.0" and SenderName, as given.
  BulkRequest& senderName(std::string_view value);
  BulkRequest& concatSms(bool longMessagesAllowed) {
    return add("IsConcatSMS", longMessagesAllowed ? "1" : "0");
  }
  BulkRequest& typeOfService(bool flash) { return add("TOS", flash ? "FLASH" : "N"); }
  BulkRequest& deliveryReport(int checkValue) { return add("isDR", Flag(checkValue)); }
  BulkRequest& priority(int checkValue) { return add("priority", Flag(checkValue)); }
  // ResellerDomain, encoded.
  BulkRequest& resellerDomain(std::string_view domain);
  BulkRequest& schedulerName(std::string_view encodedTitles) { return add("schedulerName", encodedTitles); }
  BulkRequest& scheduledAfterMinutes(std::string_view minutes) {
    return add("ScheduledAfterMinutes", minutes);
  }
  BulkRequest& notifyMe(int checkValue) { return add("NotifyMe", Flag(checkValue)); }

  const std::string& text() const { return body_.text(); }
  std::string release() { return body_.release(); }

 private:
  static std::string_view Flag(int checkValue) { return checkValue == 1 ? "1" : "0"; }
  BulkRequest& add(std::string_view name, std::string_view value) {
    body_.add(name, value);
    return *this;
  }
  RequestBody body_;
};

// The text shown for a bulk send's answer: "000" gives the count and " SMS Messages Sent" (or " SMS
// Messages Scheduled Successfully" with scheduledWording), the status codes their texts, an empty
// answer the failure notice (with the status of an error page that came instead), anything else the
// answer itself.
std::string BulkAnswerText(const HttpReply& reply, std::int64_t sentCount, bool scheduledWording);

}  // namespace vlrs
