#pragma once
#include <string>

#include "gateway/url_encode.h"
#include "sim_fixture.h"

namespace vlrs::sim::testing {

// A bulk submission body in the field order the engines write.
struct SendBody {
  std::string numbers = "111,222";
  std::string message = "Hello";  // before encoding
  std::string cellData;           // already encoded
  std::string user = "alice";
  std::string password = "secret";
  bool plainPassword = false;  // "&passEncode=No&passwd=" + UrlEncode(password)
  std::string sender = "ALPHA";
  std::string flags = "&IsConcatSMS=0&TOS=N&isDR=1&priority=0";
  std::string domain = std::string(kDomain);
  std::string schedule;  // appended after the domain: "&schedulerName=...&ScheduledAfterMinutes=..."

  std::string text() const {
    std::string body = "mobilenumber=" + numbers + "&message=" + UrlEncode(message) +
                       "&MMCellData=" + cellData + "&user=" + user;
    body += plainPassword ? "&passEncode=No&passwd=" + UrlEncode(password)
                          : "&passwd=" + ScrambledField(password);
    body += "&ver=1.0&SenderName=" + UrlEncode(sender) + flags + DomainField(domain) + schedule;
    return body;
  }
};

}  // namespace vlrs::sim::testing
