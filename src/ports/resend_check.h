#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vlrs {

// Asked by the send engines before they post a submission: whether it goes to numbers that may
// already have had it (a submission of the last hours that got no answer). The engine asks the user
// the question and posts only on a Yes.
class ResendCheck {
 public:
  virtual ~ResendCheck() = default;
  // The question to ask before posting `body` to `pagePath`; nothing when it may go without one.
  virtual std::optional<std::string> resendQuestion(std::string_view pagePath, std::string_view body) = 0;
};

}  // namespace vlrs
