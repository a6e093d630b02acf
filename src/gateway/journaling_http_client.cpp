/*
 * Puts a journal in front of the HTTP transport, so a bulk submission whose answer was lost is
 * noticed before the same numbers are sent to again. The caller asks resendQuestion first, which
 * compares the body's numbers with unanswered rows, then calls post, which writes a row, forwards
 * the request and records the outcome. The two share the opened journal and openTried_, which
 * carries a failed opening from the question to the post. Journal calls run through guarded, so a
 * standard exception there ends in a message, not in a lost send.
 */
#include "gateway/journaling_http_client.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>

#include "base/text.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "gateway/text_position_set.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kNumbersField = "mobilenumber";
constexpr std::string_view kPasswordField = "passwd";

// Calls fn(name, valueStart, valueEnd) for each "name=value" pair of a form body, in order.
template <class F>
void ForEachPair(std::string_view body, F&& fn) {
  std::size_t start = 0;
  // "<=" lets an empty last pair through harmlessly: it has no "=" and is skipped. In "a=1&b=2"
  // the values are reported at 2..3 and 6..7, offsets into the whole body. After the last pair,
  // start becomes size + 1 and ends the loop.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos) {
      if (!fn(pair.substr(0, eq), start + eq + 1, end)) return;
    }
    start = end + 1;
  }
}

std::string TimesText(const std::vector<LocalDateTime>& times) {
  if (times.empty()) return {};
  // Front and back are the outer bounds only because the times come sorted, oldest first. Three
  // times read "on A, B and C"; a fourth switches to this summary.
  if (times.size() > 3) {
    return "in " + std::to_string(times.size()) + " submissions between " +
           SystemDateTimeText(times.front()) + " and " + SystemDateTimeText(times.back());
  }
  std::string out = "on " + SystemDateTimeText(times[0]);
  for (std::size_t i = 1; i < times.size(); ++i) {
    out += i + 1 == times.size() ? " and " : ", ";
    out += SystemDateTimeText(times[i]);
  }
  return out;
}

}  // namespace

bool IsBulkSendPage(std::string_view pagePath) {
  for (const std::string_view page :
       {kPageSendBulk, kPageSendBulkLarge, kPageSchedule, kPageScheduleDynamic, kPageScheduleLarge}) {
    if (pagePath == page) return true;
  }
  return false;
}

std::string_view NumberFieldOfSubmission(std::string_view body) {
  std::string_view field;
  ForEachPair(body, [&](std::string_view name, std::size_t from, std::size_t to) {
    if (name != kNumbersField) return true;
    field = body.substr(from, to - from);
    // Returning false stops the walk, so the first field of that name wins.
    return false;
  });
  return field;
}

SubmissionNumbers NumbersOfSubmission(std::string_view body) {
  SubmissionNumbers out;
  const std::string_view field = NumberFieldOfSubmission(body);
  // Commas plus one is an upper limit for the items: "1,,2" gives 3 although only two are listed,
  // since empty items are left out.
  const auto items = static_cast<std::size_t>(std::count(field.begin(), field.end(), ',')) + 1;
  TextPositionSet seen(out.numbers, items);
  for (const std::string_view number : SubmissionNumberList::OfField(field)) {
    ++out.recipients;
    seen.add(number);
  }
  return out;
}

std::vector<std::string_view> BodyWithoutPassword(std::string_view body) {
  std::vector<std::string_view> pieces;
  std::size_t kept = 0;
  ForEachPair(body, [&](std::string_view name, std::size_t from, std::size_t to) {
    if (name == kPasswordField) {
      // Only the value is cut, the name stays: "user=a&passwd=x&ver=1" gives "user=a&passwd=" and
      // "&ver=1". The walk goes on to the end, so a repeated field is cut too.
      pieces.push_back(body.substr(kept, from - kept));
      kept = to;
    }
    return true;
  });
  pieces.push_back(body.substr(kept));
  return pieces;
}

std::string SendAgainQuestion(const UnansweredOverlap& overlap) {
  const bool one = overlap.sharedNumbers == 1;
  return std::to_string(overlap.sharedNumbers) + (one ? " mobile number" : " mobile numbers") +
         " of this submission " + (one ? "was" : "were") + " already submitted " +
         TimesText(overlap.submittedAt) +
         ", and no answer came back from the gateway.\r\n"
         "Those messages may already have been delivered.\r\n\r\n"
         "Do you want to send to " +
         (one ? "this number" : "these numbers") + " again?";
}

JournalingHttpClient::JournalingHttpClient(std::unique_ptr<HttpClient> inner, Context& ctx,
                                           JournalOpener openJournal)
    : inner_(std::move(inner)), ctx_(ctx), openJournal_(std::move(openJournal)) {}

JournalingHttpClient::~JournalingHttpClient() = default;

// An empty result means the call threw, which differs from a call that returned something empty.
// The call must return a value, as std::optional cannot hold void.
template <class F>
auto JournalingHttpClient::guarded(std::string_view doing, F&& call) -> std::optional<decltype(call())> {
  try {
    return call();
  } catch (const std::exception& e) {
    reportFailure(doing, e.what());
  }
  return std::nullopt;
}

void JournalingHttpClient::reportFailure(std::string_view doing, std::string_view reason) {
  if (failureReported_) return;
  // Set before the message is shown, so later failures of this client stay silent.
  failureReported_ = true;
  const ui::Pointer before = ctx_.ui().pointer();
  ctx_.ui().setPointer(ui::Pointer::Default);
  ctx_.ui().info("The send journal could not be " + std::string(doing) + " (" + std::string(reason) +
                 "). Sends go on without it.");
  ctx_.ui().setPointer(before);
}

SendJournal* JournalingHttpClient::journal() {
  // A failed opening leaves journal_ null and a later call tries again; once opened, the journal
  // is kept for the life of the client.
  if (!journal_ && openJournal_) {
    if (auto opened = guarded("opened", [&] { return openJournal_(); })) journal_ = std::move(*opened);
  }
  return journal_.get();
}

std::optional<std::string> JournalingHttpClient::resendQuestion(std::string_view pagePath,
                                                                std::string_view body) {
  if (!IsBulkSendPage(pagePath)) return std::nullopt;
  SendJournal* log = journal();
  // One try to open per submission: the post that follows goes on without the journal.
  openTried_ = log == nullptr;
  if (log == nullptr) return std::nullopt;
  // The window slides with the clock: at 10:00 today it starts at 10:00 yesterday.
  const LocalDateTime since = AddSeconds(ctx_.clock().now(), -kUnansweredWindowSeconds);
  // Usually nothing is without an answer, and the numbers need not be listed at all.
  const auto overlap = guarded("read", [&] {
    if (!log->anyUnanswered(since)) return UnansweredOverlap{};
    return log->findUnanswered(NumbersOfSubmission(body).numbers, since);
  });
  // A failed read is treated like no overlap: no question is asked and the send goes ahead.
  if (!overlap || overlap->empty()) return std::nullopt;
  return SendAgainQuestion(*overlap);
}

void JournalingHttpClient::currentPlace(std::string& workbook, std::string& sheet) const {
  if (!ctx_.hasApp()) return;
  try {
    Application& app = ctx_.app();
    if (Workbook* book = app.activeWorkbook()) {
      workbook = book->path();
      // A workbook that has no path yet is recorded under its name.
      if (workbook.empty()) workbook = book->name();
    }
    if (Sheet* active = app.activeSheet()) sheet = active->name();
  } catch (const std::exception&) {
    // A host that went away names no place; the row is still worth writing.
  }
}

HttpReply JournalingHttpClient::post(std::string_view pagePath, std::string_view body) {
  if (!IsBulkSendPage(pagePath)) return inner_->post(pagePath, body);

  // The flag holds for one post only; it is cleared at once so the next submission tries to open
  // the journal again.
  SendJournal* log = openTried_ ? nullptr : journal();
  openTried_ = false;
  std::optional<std::int64_t> id;
  if (log != nullptr) {
    const LocalDateTime now = ctx_.clock().now();
    SubmissionRecord record;
    // The field as it stands: the journal reads its items itself, and nothing is listed here.
    record.numbers = SubmissionNumberList::OfField(NumberFieldOfSubmission(body));
    record.recipients = static_cast<std::size_t>(std::distance(record.numbers.begin(), record.numbers.end()));
    record.time = now;
    record.page = std::string(pagePath);
    currentPlace(record.workbook, record.sheet);
    record.bodyWithoutPassword = BodyWithoutPassword(body);
    // This must come before the request goes out: if the program dies while waiting, the row
    // remains as posting and counts as unanswered. Without an id there is no row to update later.
    id = guarded("written", [&] { return log->recordPosting(record); });
  }

  // If this throws, the outcome is not recorded and the row stays in posting, so a repeat within
  // the window is still asked about.
  HttpReply reply = inner_->post(pagePath, body);

  if (log != nullptr && id) {
    // An empty body is the sole sign of a lost answer here; any text, even an error message,
    // counts as answered.
    const SubmissionState state = reply.body.empty() ? SubmissionState::NoAnswer : SubmissionState::Answered;
    guarded("written", [&] {
      log->recordOutcome(*id, state, ReplyExcerpt(reply.body));
      // A dummy value, because guarded needs something to return.
      return true;
    });
  }
  return reply;
}

}  // namespace vlrs
