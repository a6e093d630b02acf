#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "form_fields.h"
#include "page_index.h"
#include "sim_types.h"

namespace vlrs::sim {

struct PageRequest {
  std::string method;
  std::string path;    // decoded path with its leading "/"
  std::string target;  // path and query as received
  std::string query;   // the raw text after "?", empty when none
  std::string contentType;
  std::string body;
  bool operator==(const PageRequest&) const = default;
};

struct PageReply {
  int status = 200;
  std::string body;  // bytes; gateway texts are Windows-1252
  std::string contentType = "text/html";
};

// What the server sends: the reply, or half of it before it drops the connection.
struct PageOutcome {
  PageReply reply;
  bool cutHalfway = false;
};

using SimTime = std::chrono::system_clock::time_point;

// The local date and time of a moment, as the gateway's reports and date ranges read it.
LocalDateTime ToLocal(SimTime t);
SimTime FromLocal(const LocalDateTime& local);

// Schedules have minute resolution: a job is due at the start of a minute, and what is left of the
// wait counts the minute boundaries after `now` up to `due`, as the client counts them.
SimTime MinuteStart(SimTime t);
std::int64_t MinuteBoundariesUntil(SimTime now, SimTime due);

// The gateway itself: accounts, templates, messages, scheduled jobs, recorded requests and faults,
// behind one mutex (the server answers on a pool of threads). Everything here is usable without HTTP.
class GatewayPages {
 public:
  explicit GatewayPages(SimOptions options);

  // One request to a path that is not a control path: records it, applies the page's fault (waiting
  // its delay through `wait`, outside the lock) or runs the page, and records the reply.
  PageOutcome serve(PageRequest request, const std::function<void(int ms)>& wait);

  // Inspection and control.
  std::vector<OutboxMessage> outbox();
  std::vector<RecordedRequest> requests() const;
  std::optional<RecordedRequest> request(std::int64_t seq) const;  // seq 0 or below: the last one
  std::map<std::string, std::int64_t> balances() const;
  bool setBalance(const std::string& user, std::int64_t balance);  // false for an unknown user
  void upsertAccount(const SimAccount& account);                   // keeps an existing account's templates
  std::vector<SavedTemplate> templates(const std::string& user) const;
  void setFault(std::string_view page, const Fault& fault);  // page path or "*" for every page
  void clearFaults(std::string_view page = {});              // all when empty
  std::map<std::string, Fault> faults() const;
  void advanceClock(std::chrono::minutes minutes);
  // Stops the clock at a local moment; it moves from there only by advanceClock.
  void freezeClock(const LocalDateTime& at);
  LocalDateTime localNow() const;
  // Back to the state at start: the accounts as given, nothing sent, recorded or faulted, the clock
  // as at start (the machine's, or frozen at the starting moment).
  void reset();
  const std::string& resellerDomain() const { return resellerDomain_; }

 private:
  struct AccountState {
    SimAccount account;
    std::vector<SavedTemplate> templates;
  };
  // What every recipient of one submission shares, with one buffer holding every recipient's number
  // and filled text back to back: a million-number post keeps no string per message.
  struct Submission {
    std::int64_t request = 0;
    std::string user;
    std::string page;
    std::string sender;
    std::string tos;
    std::string isDR;
    std::string priority;
    std::string isConcatSms;
    std::string notifyMe;
    SimTime submitted;
    std::string texts;
  };
  // What only a message of the scheduling pages has.
  struct Schedule {
    std::int64_t afterMinutes = 0;  // as requested
    std::string name;
    SimTime due;  // also when it was delivered, once it was
  };
  static constexpr std::uint32_t kNoSchedule = UINT32_MAX;
  // Kept small, a million of them per large post: the number and then the text at `at` in the
  // submission's texts; a message sent at once is due, and delivered, when it was submitted.
  struct StoredMessage {
    std::size_t at = 0;
    std::size_t textLength = 0;
    std::uint32_t numberLength = 0;
    std::uint32_t submission = 0;          // index into submissions_
    std::uint32_t schedule = kNoSchedule;  // index into schedules_
    int parts = 1;
    MessageStatus status = MessageStatus::Delivered;
  };
  struct Auth {
    AccountState* account = nullptr;
    std::string refusal;  // the status reply when the account is refused
  };

  SimTime now() const;
  void releaseDue();
  PageReply runPage(const PageRequest& request, std::string_view body, std::int64_t seq, std::string& note);
  Auth authenticate(const FormFields& form, bool checkDomain, bool allowPlainPassword, std::string& note);

  PageReply loginCheck(const FormFields& form, std::string& note);
  PageReply getBalance(const FormFields& form, std::string& note);
  PageReply getModes() const;
  PageReply templatesPage(const FormFields& form, std::string& note);
  PageReply sendPage(const PageInfo& page, const FormFields& form, std::int64_t seq, std::string& note);
  PageReply deliveryReports(const FormFields& form, std::string& note);
  PageReply scheduledJobs(const FormFields& form, std::string& note);
  PageReply editDeleteScheduler(const FormFields& form, std::string& note);
  PageReply resellerInfo(const PageRequest& request) const;

  OutboxMessage view(std::size_t index) const;
  const Submission& submissionOf(const StoredMessage& stored) const {
    return submissions_[stored.submission];
  }
  std::string_view numberOf(const StoredMessage& stored) const;
  std::string_view textOf(const StoredMessage& stored) const;
  SimTime dueOf(const StoredMessage& stored) const;

  mutable std::mutex mutex_;
  const SimOptions initial_;
  const std::string resellerDomain_;
  std::map<std::string, AccountState> accounts_;
  std::vector<Submission> submissions_;
  std::vector<StoredMessage> messages_;  // message id - 1
  std::vector<Schedule> schedules_;
  std::vector<std::size_t> pending_;  // indexes into messages_ of scheduled messages
  std::vector<RecordedRequest> requests_;
  std::map<std::string, Fault> faults_;
  std::optional<SimTime> frozenAt_;
  std::chrono::minutes clockOffset_{0};
  std::uint64_t generation_ = 0;  // counts resets, so a request begun before one records nothing after
};

// Replies of the pages, Windows-1252 bytes.
PageReply TextReply(std::string_view utf8);
PageReply HtmlPage(int status, std::string_view title, std::string_view bodyHtml);
std::string HtmlEscape(std::string_view utf8);

}  // namespace vlrs::sim
