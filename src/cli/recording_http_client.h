#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ports/http_client.h"

namespace vlrs::cli {

// Passes every exchange to the real transport and keeps the last reply of each page, so a command
// can tell from what the gateway answered whether the forms' operation went through.
class RecordingHttpClient : public HttpClient {
 public:
  explicit RecordingHttpClient(std::unique_ptr<HttpClient> inner) : inner_(std::move(inner)) {}

  HttpReply post(std::string_view pagePath, std::string_view body) override;
  HttpReply get(std::string_view address) override;

  // The last reply of a POST to that page; nothing when none was posted.
  std::optional<std::string> lastReply(std::string_view pagePath) const;
  // How many POSTs went to that page.
  int postCount(std::string_view pagePath) const;

 private:
  struct PageLog {
    std::string lastReply;
    int posts = 0;
  };
  std::unique_ptr<HttpClient> inner_;
  std::map<std::string, PageLog, std::less<>> pages_;
};

}  // namespace vlrs::cli
