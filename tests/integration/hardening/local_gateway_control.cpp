/*
 * Drives the running gateway over HTTP on loopback, with a new client for each call and the port
 * cut from the base address. A reply that is missing or not 200 is recorded as a non-fatal test
 * failure, so the calling test goes on; the text getters then return an empty string and
 * outboxSize() returns 0.
 */
#include "local_gateway_control.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

namespace vlrs::testing {

LocalGatewayControl::LocalGatewayControl(std::vector<std::string> args) : process_(std::move(args)) {}

int LocalGatewayControl::port() const {
  const auto colon = baseUrl().rfind(':');
  return colon == std::string::npos ? 0 : std::stoi(baseUrl().substr(colon + 1));
}

std::string LocalGatewayControl::get(const std::string& path) const {
  httplib::Client client("127.0.0.1", port());
  const auto reply = client.Get(path.c_str());
  if (!reply || reply->status != 200) {
    ADD_FAILURE() << "GET " << path << " failed";
    return {};
  }
  return reply->body;
}

void LocalGatewayControl::reset() const {
  httplib::Client client("127.0.0.1", port());
  const auto reply = client.Post("/_sim/reset", httplib::Params{});
  if (!reply || reply->status != 200) ADD_FAILURE() << "reset of the local gateway failed";
}

void LocalGatewayControl::setFault(std::string_view page, std::string_view kind, std::string_view text,
                                   int delayMs) const {
  httplib::Client client("127.0.0.1", port());
  httplib::Params params{
      {"page", std::string(page)}, {"kind", std::string(kind)}, {"text", std::string(text)}};
  // The default of 0 leaves delay_ms out of the request altogether.
  if (delayMs > 0) params.emplace("delay_ms", std::to_string(delayMs));
  const auto reply = client.Post("/_sim/faults", params);
  if (!reply || reply->status != 200) ADD_FAILURE() << "setting the fault " << kind << " failed";
}

std::string LocalGatewayControl::lastReply() const {
  return get("/_sim/requests/last/reply");
}

std::string LocalGatewayControl::lastBody() const {
  return get("/_sim/requests/last/body");
}

std::size_t LocalGatewayControl::outboxSize() const {
  const std::string lines = get("/_sim/outbox?format=lines");
  // Counts newlines, so it relies on each line, the last included, ending in one.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n'));
}

}  // namespace vlrs::testing
