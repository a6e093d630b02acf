#pragma once
#include <string_view>

#include "ports/http_client.h"

namespace vlrs::testing {

// For tests that need no gateway (the forms' models, their pictures): every request gets no answer.
class NoGateway : public HttpClient {
 public:
  HttpReply post(std::string_view, std::string_view) override { return {}; }
  HttpReply get(std::string_view) override { return {}; }
};

}  // namespace vlrs::testing
