// The scheduled-job list, rescheduling and deleting. These pages carry no reseller domain.
#include <charconv>

#include "base/text.h"
#include "gateway_pages.h"

namespace vlrs::sim {

namespace {

// The list's fields are separated by "-" and its records by ","; neither may appear inside a field.
std::string ListField(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    if (c == '-' || c == ',') c = ' ';
  }
  return out;
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
  const std::string t = Trim(text);
  std::int64_t v = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc{} || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

}  // namespace

PageReply GatewayPages::scheduledJobs(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, false, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  if (!EqualsIgnoreCaseAscii(form.text("getScheduledSMS"), "Y")) {
    note = "getScheduledSMS is not Y";
    return TextReply("<ERROR>");
  }
  std::string reply;
  for (const std::size_t i : pending_) {
    const auto& stored = messages_[i];
    if (submissionOf(stored).user != auth.account->account.user ||
        stored.status != MessageStatus::Scheduled) {
      continue;
    }
    reply += std::to_string(i + 1) + '-' + ListField(schedules_[stored.schedule].name) + '-' +
             ListField(numberOf(stored)) + '-' + std::to_string(MinuteBoundariesUntil(now(), dueOf(stored))) +
             ',';
  }
  if (reply.empty()) return TextReply("0");
  return TextReply(reply);
}

// "schIDs" names the messages of one job, joined by ","; with "newDateTimeMin" they move to that many
// minutes from now, without it they are deleted and their credits go back to the account. Either
// all named messages are waiting messages of this account or nothing changes.
PageReply GatewayPages::editDeleteScheduler(const FormFields& form, std::string& note) {
  const Auth auth = authenticate(form, false, false, note);
  if (!auth.account) return TextReply(auth.refusal);
  AccountState& state = *auth.account;

  std::vector<std::size_t> targets;
  const std::string idsText = form.text("schIDs");
  for (const auto& piece : Split(idsText, ",")) {
    const auto id = WholeNumber(piece);
    const bool known = id && *id >= 1 && *id <= static_cast<std::int64_t>(messages_.size());
    const std::size_t index = known ? static_cast<std::size_t>(*id - 1) : 0;
    if (!known || submissionOf(messages_[index]).user != state.account.user ||
        messages_[index].status != MessageStatus::Scheduled) {
      note = "\"" + piece + "\" is no waiting message of this account";
      return TextReply("Scheduler Not Found!!!");
    }
    targets.push_back(index);
  }

  if (form.has("newDateTimeMin")) {
    const auto minutes = WholeNumber(form.text("newDateTimeMin"));
    if (!minutes || *minutes <= 0) {
      note = "newDateTimeMin must be a whole number of minutes above 0";
      return TextReply("Invalid Date And Time!!!");
    }
    const SimTime due = MinuteStart(now()) + std::chrono::minutes(*minutes);
    for (const std::size_t i : targets) schedules_[messages_[i].schedule].due = due;
    return TextReply("Scheduler Updated Successfully!!!");
  }

  for (const std::size_t i : targets) {
    auto& m = messages_[i];
    if (m.status != MessageStatus::Scheduled) continue;  // named twice
    m.status = MessageStatus::Deleted;
    state.account.balance += m.parts;
  }
  return TextReply("Scheduler Deleted Successfully!!!");
}

}  // namespace vlrs::sim
