#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/send_journal.h"
#include "ports/http_client.h"
#include "ports/resend_check.h"

namespace vlrs {

class Context;

// The reply a submission gets when the user chose not to send again; the engines show it as the
// outcome of the send.
inline constexpr std::string_view kNotSentAgainReply =
    "0 SMS Messages Sent\n"
    "You chose not to send again to mobile numbers that may already have received this message.";

// How far back a submission without an answer still makes a new one to the same numbers ask.
inline constexpr long long kUnansweredWindowSeconds = 24 * 60 * 60;

// True for the pages that take a bulk submission (immediate or scheduled, any size).
bool IsBulkSendPage(std::string_view pagePath);

// The cleaned numbers of a bulk submission body: the items of its mobilenumber field (sent as they
// stand, comma-separated), trimmed, empty items left out.
struct SubmissionNumbers {
  std::size_t recipients = 0;             // repeats included
  std::vector<std::string_view> numbers;  // each once, in body order, viewing the body
};
SubmissionNumbers NumbersOfSubmission(std::string_view body);
// The value of the body's mobilenumber field as it stands; empty when there is none.
std::string_view NumberFieldOfSubmission(std::string_view body);

// The body with the value of every passwd field cut out: the pieces around the cuts, viewing `body`.
std::vector<std::string_view> BodyWithoutPassword(std::string_view body);

// The question asked before a submission that shares numbers with one still without an answer.
std::string SendAgainQuestion(const UnansweredOverlap& overlap);

// The transport with the send journal in front of it. Bulk submissions are journaled: the row is
// committed ("posting"), the request forwarded, and the row updated with the reply. Everything else
// passes straight through. As the engines' ResendCheck it names a submission that shares numbers
// with one of the last 24 hours that got no answer; the engine asks the user before posting. The
// journal is opened at the first submission; when it cannot be opened, read or written, that is said
// once and the request goes on as without a journal.
class JournalingHttpClient : public HttpClient, public ResendCheck {
 public:
  using JournalOpener = std::function<std::unique_ptr<SendJournal>()>;

  JournalingHttpClient(std::unique_ptr<HttpClient> inner, Context& ctx, JournalOpener openJournal);
  ~JournalingHttpClient() override;

  HttpReply post(std::string_view pagePath, std::string_view body) override;
  HttpReply get(std::string_view address) override { return inner_->get(address); }
  std::optional<std::string> resendQuestion(std::string_view pagePath, std::string_view body) override;

  HttpClient& inner() { return *inner_; }

 private:
  SendJournal* journal();
  // Runs a journal call; a failure is reported (once per client) and gives nothing.
  template <class F>
  auto guarded(std::string_view doing, F&& call) -> std::optional<decltype(call())>;
  void reportFailure(std::string_view doing, std::string_view reason);
  void currentPlace(std::string& workbook, std::string& sheet) const;

  std::unique_ptr<HttpClient> inner_;
  Context& ctx_;
  JournalOpener openJournal_;
  std::unique_ptr<SendJournal> journal_;
  bool failureReported_ = false;
  bool openTried_ = false;
};

}  // namespace vlrs
