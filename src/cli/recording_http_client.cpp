/*
 * Hands each exchange to the wrapped client and logs the POSTs by page path, for lastReply and
 * postCount to read afterwards; a GET is passed on unlogged.
 */
#include "cli/recording_http_client.h"

namespace vlrs::cli {

HttpReply RecordingHttpClient::post(std::string_view pagePath, std::string_view body) {
  // The exchange comes first: if it throws, the page's earlier reply and count stand.
  HttpReply reply = inner_->post(pagePath, body);
  auto it = pages_.find(pagePath);
  if (it == pages_.end()) it = pages_.emplace(std::string(pagePath), PageLog{}).first;
  it->second.lastReply = reply.body;
  ++it->second.posts;
  return reply;
}

HttpReply RecordingHttpClient::get(std::string_view address) {
  return inner_->get(address);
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
