/*
 * Turns one HTTP-like request into a page reply while keeping the simulated gateway's whole state
 * in memory. serve records the request, picks a matching fault, and then either answers with the
 * fault or lets runPage choose a handler by path and method; the reply is written back into the
 * same record. Messages refer by index to submissions and schedules, and the pending list refers
 * by index to messages, so these vectors have to stay in step. The public members take the mutex,
 * and the private helpers expect it to be held already. Scheduled messages have no timer: they
 * become delivered when releaseDue runs, so it has to come before anything that reads their
 * status.
 */
#include "gateway_pages.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "base/cp1252.h"
#include "base/text.h"
#include "gateway/password_scrambler.h"

namespace vlrs::sim {

namespace {

PageReply FaultReply(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::Empty:
      return TextReply("");
    case FaultKind::Error:
      return TextReply("<ERROR>");
    case FaultKind::Status:
      return TextReply(fault.text);
    case FaultKind::Http500:
      return HtmlPage(500, "500 - Internal server error.",
                      "<h2>500 - Internal server error.</h2>\n"
                      "<p>There is a problem with the resource you are looking for, and it cannot be "
                      "displayed.</p>");
    case FaultKind::Cut:
    case FaultKind::Delay:
      // These kinds have no reply of their own; serve runs the real page for them and does not
      // come here.
      break;
  }
  return TextReply("");
}

// A cut or a delay still runs the page with all its effects, such as a stored message; the other
// kinds answer in its place and leave the state untouched.
bool AnswersInsteadOfPage(FaultKind kind) {
  return kind != FaultKind::Cut && kind != FaultKind::Delay;
}

}  // namespace

PageReply TextReply(std::string_view utf8) {
  PageReply reply;
  reply.body = Utf8ToCp1252(utf8);
  return reply;
}

std::string HtmlEscape(std::string_view utf8) {
  return XmlEscape(utf8, XmlEscapeExtra::Apostrophe);
}

// The title is escaped here but bodyHtml goes in as markup, so a caller escapes any data it puts
// there. Unlike TextReply, the body stays UTF-8, as its declared charset says.
PageReply HtmlPage(int status, std::string_view title, std::string_view bodyHtml) {
  PageReply reply;
  reply.status = status;
  reply.contentType = "text/html; charset=utf-8";
  reply.body = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlEscape(title) +
               "</title>\n</head>\n<body>\n" + std::string(bodyHtml) + "\n</body>\n</html>\n";
  return reply;
}

// The options are moved into initial_, which reset reads again later, so the other members take
// their values from initial_ and not from the emptied parameter. This relies on initial_ being
// declared before resellerDomain_.
GatewayPages::GatewayPages(SimOptions options)
    : initial_(std::move(options)), resellerDomain_(initial_.resellerDomain) {
  if (initial_.frozenClock) frozenAt_ = FromLocal(*initial_.frozenClock);
  for (const auto& account : initial_.accounts) {
    // Without this check the second account would silently replace the first, because the map is
    // keyed by user.
    if (accounts_.count(account.user)) throw std::invalid_argument("duplicate account " + account.user);
    accounts_[account.user].account = account;
  }
}

// The offset is added to a frozen moment as well as to the running clock, so advanceClock works in
// both modes.
SimTime GatewayPages::now() const {
  return frozenAt_.value_or(std::chrono::system_clock::now()) + clockOffset_;
}

LocalDateTime ToLocal(SimTime t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

SimTime FromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // A negative value lets mktime decide whether daylight saving time applies on that date; 0 would
  // shift summer times by an hour where it does.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

SimTime MinuteStart(SimTime t) {
  return std::chrono::floor<std::chrono::minutes>(t);
}

// Counts minute starts passed, not elapsed minutes: from 10:00:50 to 10:02:00 gives 2, although
// only 70 seconds remain, and from 10:00:10 to 10:00:40 gives 0.
std::int64_t MinuteBoundariesUntil(SimTime now, SimTime due) {
  const auto boundaries =
      std::chrono::floor<std::chrono::minutes>(due) - std::chrono::floor<std::chrono::minutes>(now);
  return due <= now ? 0 : std::max<std::int64_t>(0, boundaries.count());
}

// Rebuilds the pending list with only the messages that still wait, so later calls do not go
// through delivered ones again. A message due exactly now is delivered.
void GatewayPages::releaseDue() {
  const SimTime t = now();
  std::vector<std::size_t> still;
  for (const std::size_t i : pending_) {
    auto& stored = messages_[i];
    // A message that left the Scheduled state in another way just drops off the list, its status
    // unchanged.
    if (stored.status != MessageStatus::Scheduled) continue;
    if (schedules_[stored.schedule].due <= t) {
      stored.status = MessageStatus::Delivered;
    } else {
      still.push_back(i);
    }
  }
  pending_ = std::move(still);
}

PageOutcome GatewayPages::serve(PageRequest request, const std::function<void(int ms)>& wait) {
  PageOutcome outcome;
  std::string note;
  std::unique_lock lock(mutex_);
  // Remembered so that a reset during an unlocked wait can be noticed afterwards.
  const std::uint64_t generation = generation_;
  RecordedRequest recorded;
  // Numbers start at 1 and follow the position in requests_, so record seq is found at index seq -
  // 1, here and in request().
  const auto seq = static_cast<std::int64_t>(requests_.size()) + 1;
  recorded.seq = seq;
  recorded.method = request.method;
  recorded.page = request.path.empty() ? std::string{} : request.path.substr(1);
  recorded.target = request.target;
  recorded.contentType = request.contentType;

  std::optional<Fault> fault;
  // A fault set for the page itself goes before the "*" fault, which is then left in place for a
  // later request.
  auto it = faults_.find(PageKey(request.path));
  if (it == faults_.end()) it = faults_.find("*");
  if (it != faults_.end()) {
    // Copied before the erase, which destroys the map's entry. A fault that is not persistent
    // serves one request; for "*" that is the first request whose page has no fault of its own.
    fault = it->second;
    if (!it->second.persistent) faults_.erase(it);
  }
  const auto recordReply = [&] {
    // Looked up by number and not kept as a reference, since other requests may have grown the
    // vector during an unlocked wait.
    auto& done = requests_[static_cast<std::size_t>(seq - 1)];
    done.replyStatus = outcome.reply.status;
    done.reply = outcome.reply.body;
    done.fault = fault ? FaultKindName(fault->kind) : "";
    done.note = std::move(note);
  };

  if (!fault) {
    // Nothing to wait for: the page runs at once on the recorded body, which is not copied (a large
    // post is tens of megabytes).
    recorded.body = std::move(request.body);
    requests_.push_back(std::move(recorded));
    releaseDue();
    // The page reads its body from the record, as request.body has been moved from. The lock is
    // held throughout, so no other request can move the record while the form's views point into
    // it.
    outcome.reply = runPage(request, requests_.back().body, seq, note);
    recordReply();
    return outcome;
  }

  // A fault's delay is waited outside the lock, during which a reset may drop the record: the page
  // keeps its own body.
  recorded.body = request.body;
  requests_.push_back(std::move(recorded));
  lock.unlock();
  // The delay applies to every kind of fault that has one, error replies included.
  if (fault->delayMs > 0 && wait) wait(fault->delayMs);
  lock.lock();
  if (AnswersInsteadOfPage(fault->kind)) {
    outcome.reply = FaultReply(*fault);
  } else {
    // Runs after the wait, as messages may have come due or the clock may have been moved
    // meanwhile.
    releaseDue();
    outcome.reply = runPage(request, request.body, seq, note);
  }
  outcome.cutHalfway = fault->kind == FaultKind::Cut;
  // After a reset, index seq - 1 may not exist or may belong to a newer request, so the reply is
  // then returned but not recorded.
  if (generation == generation_) recordReply();
  return outcome;
}

// The body comes separately because request.body may be empty by now; handlers get it through the
// form. An unknown path is refused before a wrong method, and neither reads the form.
PageReply GatewayPages::runPage(const PageRequest& request, std::string_view body, std::int64_t seq,
                                std::string& note) {
  const PageInfo* page = FindPage(request.path);
  if (!page) {
    note = "no such page";
    return HtmlPage(404, "404 - File or directory not found.",
                    "<h2>404 - File or directory not found.</h2>\n<p>The resource you are looking for "
                    "might have been removed, had its name changed, or is temporarily unavailable.</p>");
  }
  if (!EqualsIgnoreCaseAscii(request.method, page->method)) {
    note = std::string("the page answers ") + page->method + " only";
    return HtmlPage(405, "405 - HTTP verb used to access this page is not allowed.",
                    "<h2>405 - HTTP verb used to access this page is not allowed.</h2>");
  }
  const FormFields form = FormFields::FromBody(request.contentType, body);
  // All sending pages share one handler, which tells them apart by the page entry.
  if (page->send) return sendPage(*page, form, seq, note);
  switch (page->page) {
    case Page::LoginCheck:
      return loginCheck(form, note);
    case Page::GetBalance:
      return getBalance(form, note);
    case Page::GetModes:
      return getModes();
    case Page::Templates:
      return templatesPage(form, note);
    case Page::DeliveryReports:
      return deliveryReports(form, note);
    case Page::ScheduledJobs:
      return scheduledJobs(form, note);
    case Page::EditDeleteScheduler:
      return editDeleteScheduler(form, note);
    case Page::ResellerInfo:
      return resellerInfo(request);
    default:
      break;
  }
  note = "page not handled";
  return TextReply("<ERROR>");
}

// A reseller domain other than ours is answered like an unknown user: accounts exist only within
// their reseller, so the gateway knows no such user there ("002").
GatewayPages::Auth GatewayPages::authenticate(const FormFields& form, bool checkDomain,
                                              bool allowPlainPassword, std::string& note) {
  Auth auth;
  if (checkDomain && !EqualsIgnoreCaseAscii(Trim(form.text("ResellerDomain")), resellerDomain_)) {
    note = "reseller domain \"" + form.text("ResellerDomain") + "\" is not served";
    auth.refusal = "002";
    return auth;
  }
  // An absent user field reads as an empty name and is looked up like any other. The match is
  // exact, including letter case.
  const auto it = accounts_.find(form.text("user"));
  if (it == accounts_.end()) {
    note = "unknown user";
    auth.refusal = "002";
    return auth;
  }
  const auto field = form.get("passwd");
  std::optional<std::string> password;
  if (field) {
    const auto passEncode = form.get("passEncode");
    // Plain text needs both the page's permission and passEncode "No"; otherwise the field is
    // taken as scrambled, even if the client declared it plain.
    if (allowPlainPassword && passEncode && EqualsIgnoreCaseAscii(*passEncode, "No")) {
      password = field;
    } else {
      password = UnscramblePassword(*field);
    }
  }
  // The password arrives as Windows-1252 bytes and the account keeps UTF-8, so it is converted
  // before comparing. A missing field and one that cannot be unscrambled get the same "003" as a
  // wrong password; only the note tells them apart.
  if (!password || Cp1252ToUtf8(*password) != it->second.account.password) {
    note = field ? (password ? "wrong password" : "password field is not a scrambled password")
                 : "no password field";
    auth.refusal = "003";
    return auth;
  }
  // Checked after the password, so a blocked account with a wrong password answers "003", not
  // "0110".
  if (it->second.account.blocked) {
    note = "account blocked";
    auth.refusal = "0110";
    return auth;
  }
  // Points into the accounts map, so it may be used only while the lock is held; a reset destroys
  // the entry.
  auth.account = &it->second;
  return auth;
}

// With at 20, numberLength 10 and textLength 5, the number is bytes 20 to 29 and the text bytes 30
// to 34. The view is made before substr so that the large buffer is not copied.
std::string_view GatewayPages::numberOf(const StoredMessage& stored) const {
  return std::string_view(submissionOf(stored).texts).substr(stored.at, stored.numberLength);
}

std::string_view GatewayPages::textOf(const StoredMessage& stored) const {
  return std::string_view(submissionOf(stored).texts)
      .substr(stored.at + stored.numberLength, stored.textLength);
}

SimTime GatewayPages::dueOf(const StoredMessage& stored) const {
  return stored.schedule == kNoSchedule ? submissionOf(stored).submitted : schedules_[stored.schedule].due;
}

// Joins the message with its shared submission and optional schedule; index 0 becomes id 1.
// Callers run releaseDue first, or an overdue message would still show as scheduled with 0 minutes
// left.
OutboxMessage GatewayPages::view(std::size_t index) const {
  const StoredMessage& stored = messages_[index];
  const Submission& submission = submissionOf(stored);
  OutboxMessage m;
  m.id = static_cast<std::int64_t>(index) + 1;
  m.request = submission.request;
  m.user = submission.user;
  m.page = submission.page;
  m.number = numberOf(stored);
  m.sender = submission.sender;
  m.text = textOf(stored);
  m.parts = stored.parts;
  m.tos = submission.tos;
  m.isDR = submission.isDR;
  m.priority = submission.priority;
  m.isConcatSms = submission.isConcatSms;
  m.notifyMe = submission.notifyMe;
  m.status = stored.status;
  if (stored.schedule != kNoSchedule) {
    const Schedule& schedule = schedules_[stored.schedule];
    m.scheduledAfterMinutes = schedule.afterMinutes;
    m.schedulerName = schedule.name;
  }
  if (m.status == MessageStatus::Scheduled) {
    m.dueInMinutes = MinuteBoundariesUntil(now(), dueOf(stored));
  }
  return m;
}

std::vector<OutboxMessage> GatewayPages::outbox() {
  std::lock_guard lock(mutex_);
  releaseDue();
  std::vector<OutboxMessage> out;
  out.reserve(messages_.size());
  for (std::size_t i = 0; i < messages_.size(); ++i) out.push_back(view(i));
  return out;
}

std::vector<RecordedRequest> GatewayPages::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::optional<RecordedRequest> GatewayPages::request(std::int64_t seq) const {
  std::lock_guard lock(mutex_);
  if (requests_.empty()) return std::nullopt;
  if (seq <= 0) return requests_.back();
  if (seq > static_cast<std::int64_t>(requests_.size())) return std::nullopt;
  return requests_[static_cast<std::size_t>(seq - 1)];
}

std::map<std::string, std::int64_t> GatewayPages::balances() const {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::int64_t> out;
  for (const auto& [user, state] : accounts_) out[user] = state.account.balance;
  return out;
}

bool GatewayPages::setBalance(const std::string& user, std::int64_t balance) {
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(user);
  if (it == accounts_.end()) return false;
  it->second.account.balance = balance;
  return true;
}

void GatewayPages::upsertAccount(const SimAccount& account) {
  std::lock_guard lock(mutex_);
  accounts_[account.user].account = account;
}

std::vector<SavedTemplate> GatewayPages::templates(const std::string& user) const {
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(user);
  return it == accounts_.end() ? std::vector<SavedTemplate>{} : it->second.templates;
}

void GatewayPages::setFault(std::string_view page, const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_[PageKey(page)] = fault;
}

// Clearing one page leaves a "*" fault active, so that page can still be faulted by it.
void GatewayPages::clearFaults(std::string_view page) {
  std::lock_guard lock(mutex_);
  if (page.empty()) {
    faults_.clear();
  } else {
    faults_.erase(PageKey(page));
  }
}

std::map<std::string, Fault> GatewayPages::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

void GatewayPages::advanceClock(std::chrono::minutes minutes) {
  std::lock_guard lock(mutex_);
  clockOffset_ += minutes;
  releaseDue();
}

void GatewayPages::freezeClock(const LocalDateTime& at) {
  std::lock_guard lock(mutex_);
  frozenAt_ = FromLocal(at);
  // Earlier advances are dropped so that the clock reads exactly the given moment. Freezing at an
  // earlier time does not take back messages already delivered.
  clockOffset_ = std::chrono::minutes{0};
  releaseDue();
}

LocalDateTime GatewayPages::localNow() const {
  std::lock_guard lock(mutex_);
  return ToLocal(now());
}

// The message, submission, schedule and pending lists are emptied together because their indexes
// refer to each other. Accounts are rebuilt from the starting options, which restores balances and
// drops templates and accounts added later.
void GatewayPages::reset() {
  std::lock_guard lock(mutex_);
  accounts_.clear();
  for (const auto& account : initial_.accounts) accounts_[account.user].account = account;
  submissions_.clear();
  messages_.clear();
  schedules_.clear();
  pending_.clear();
  requests_.clear();
  faults_.clear();
  clockOffset_ = std::chrono::minutes{0};
  frozenAt_.reset();
  if (initial_.frozenClock) frozenAt_ = FromLocal(*initial_.frozenClock);
  // Tells a request still waiting in serve that its record is gone.
  ++generation_;
}

}  // namespace vlrs::sim
