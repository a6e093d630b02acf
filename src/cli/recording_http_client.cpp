#include "cli/recording_http_client.h"

namespace vlrs::cli {

std::string RecordingHttpClient::HttpPost(std::string_view pagePath, std::string_view body) {
  std::string reply = inner_->HttpPost(pagePath, body);
  auto it = pages_.find(pagePath);
  if (it == pages_.end()) it = pages_.emplace(std::string(pagePath), PageLog{}).first;
  it->second.lastReply = reply;
  ++it->second.posts;
  return reply;
}

std::string RecordingHttpClient::HttpGet(std::string_view address) {
  return inner_->HttpGet(address);
}

std::optional<std::string> RecordingHttpClient::lastReply(std::string_view pagePath) const {
  const auto it = pages_.find(pagePath);
  if (it == pages_.end()) return std::nullopt;
  return it->second.lastReply;
}

int RecordingHttpClient::postCount(std::string_view pagePath) const {
  const auto it = pages_.find(pagePath);
  return it == pages_.end() ? 0 : it->second.posts;
}

}  // namespace vlrs::cli
