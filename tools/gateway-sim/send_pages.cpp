// The bulk sends, immediate and scheduled: one request carries the template, the recipients and
// every recipient's placeholder values; the gateway fills one copy per recipient.
#include <algorithm>
#include <charconv>

#include "base/cp1252.h"
#include "base/text.h"
#include "cell_data.h"
#include "gateway_pages.h"

namespace vlrs::sim {

namespace {

constexpr std::string_view kDefaultSender = "VuzaDOZ";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> ParseMinutes(std::string_view text) {
  const std::string t = Trim(text);
  std::int64_t value = 0;
  const char* end = t.data() + t.size();
  const auto [ptr, ec] = std::from_chars(t.data(), end, value);
  if (t.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// A value for everyone or one per recipient. The client builds the title list by appending DEL and
// a title per recipient and sends it encoded, so it starts with an empty piece, which is dropped;
// it drops the leading "," of the minutes itself, so there a leading empty piece is a fault.
std::optional<std::vector<std::string>> PerRecipient(std::string_view text, char separator, std::size_t n,
                                                     bool dropLeadingEmpty) {
  auto pieces = Split(text, std::string_view(&separator, 1));
  if (dropLeadingEmpty && pieces.size() == n + 1 && pieces.front().empty()) pieces.erase(pieces.begin());
  if (pieces.size() == 1 && n > 1) return std::vector<std::string>(n, pieces.front());
  if (pieces.size() != n) return std::nullopt;
  return pieces;
}

template <class Messages>
struct DropUnlessTaken {
  Messages& messages;
  std::size_t keep;
  bool taken = false;
  ~DropUnlessTaken() {
    if (!taken) messages.resize(keep);
  }
};

bool IsFlag(const std::optional<std::string>& v) {
  return !v || *v == "0" || *v == "1";
}

}  // namespace

PageReply GatewayPages::sendPage(const PageInfo& page, const FormFields& form, std::int64_t seq,
                                 std::string& note) {
  const Auth auth = authenticate(form, true, page.bulk, note);
  if (!auth.account) return TextReply(auth.refusal);
  AccountState& state = *auth.account;
  const auto error = [&](std::string why) {
    note = std::move(why);
    return TextReply("<ERROR>");
  };

  // Recipients: the numbers as sent, each trimmed of blanks and line breaks (the grouped send ends
  // every number with a line feed). They go into the submission's one buffer with the filled texts,
  // once everything else is known to be sound.
  const auto numberField = form.view("mobilenumber");
  if (!numberField || numberField->empty()) return error("no mobilenumber");
  std::size_t n = 0;
  for (std::size_t at = 0; at <= numberField->size(); ++n) {
    const auto end = std::min(numberField->find(',', at), numberField->size());
    if (TrimBlanks(numberField->substr(at, end - at)).empty()) return error("empty item in mobilenumber");
    at = end + 1;
  }

  const auto messageField = form.get("message");
  if (!messageField || messageField->empty()) return error("no message");
  std::string templateText = Cp1252ToUtf8(*messageField);
  if (page.bulk) {
    // The large-list pages take the template with its angle brackets escaped.
    templateText = ReplaceAll(ReplaceAll(templateText, "|VLRS_LT|", "<"), "|VLRS_GT|", ">");
  }

  // Read as it came: a million records are not decoded into a copy first.
  const std::string_view cells = form.encoded("MMCellData").value_or("");
  const auto records = CountCellRecords(cells);
  if (!records) return error("MMCellData entry without SOH");
  if (*records != 0 && *records != n) {
    return error("MMCellData has " + std::to_string(*records) + " records for " + std::to_string(n) +
                 " numbers");
  }

  const std::string sender = form.text("SenderName");
  const auto& ids = state.account.senderIds;
  if (sender != kDefaultSender && std::find(ids.begin(), ids.end(), sender) == ids.end()) {
    note = "sender \"" + sender + "\" is not one of the account's";
    return TextReply("Invalid SenderID!!!");
  }

  const auto tos = form.get("TOS");
  if (!tos || (*tos != "N" && *tos != "FLASH")) return error("TOS must be N or FLASH");
  for (const char* flag : {"IsConcatSMS", "isDR", "priority", "NotifyMe"}) {
    if (!IsFlag(form.get(flag))) return error(std::string(flag) + " must be 0 or 1");
  }

  std::vector<std::int64_t> minutes;
  std::vector<std::string> titles;
  if (page.scheduled) {
    const auto minutesField = form.get("ScheduledAfterMinutes");
    if (!minutesField) return error("no ScheduledAfterMinutes");
    const auto pieces = PerRecipient(*minutesField, ',', n, false);
    if (!pieces) return error("ScheduledAfterMinutes has neither one value nor one per number");
    for (const auto& p : *pieces) {
      const auto m = ParseMinutes(p);
      if (!m) return error("ScheduledAfterMinutes value \"" + p + "\" is no whole number");
      minutes.push_back(*m);
    }
    const auto named = PerRecipient(form.text("schedulerName"), '\x7F', n, true);
    if (!named) return error("schedulerName has neither one title nor one per number");
    titles = *named;
  }

  // The messages go straight into the outbox (grown by doubling: many small submissions must not
  // copy it each time) and leave it again on any refusal below.
  const std::size_t first = messages_.size();
  if (messages_.capacity() < first + n) messages_.reserve(std::max(first + n, 2 * messages_.capacity()));
  DropUnlessTaken<decltype(messages_)> taking{messages_, first};
  Submission submission;
  // Enough for every number and text in plain ASCII with each placeholder used once.
  submission.texts.reserve(numberField->size() + n * templateText.size() + cells.size());
  std::vector<CellEntryView> entries;
  std::size_t cellAt = 0;
  TemplateFiller filler(templateText);
  std::int64_t credits = 0;
  for (std::size_t at = 0; at <= numberField->size();) {
    const auto end = std::min(numberField->find(',', at), numberField->size());
    StoredMessage& m = messages_.emplace_back();
    m.submission = static_cast<std::uint32_t>(submissions_.size());
    m.at = submission.texts.size();
    AppendCp1252AsUtf8(submission.texts, TrimBlanks(numberField->substr(at, end - at)));
    m.numberLength = static_cast<std::uint32_t>(submission.texts.size() - m.at);
    at = end + 1;
    if (*records != 0) ReadCellRecord(cells, cellAt, entries);  // sound: counted above
    const std::size_t textAt = submission.texts.size();
    filler.append(submission.texts, entries);
    m.textLength = submission.texts.size() - textAt;
    m.parts = SmsParts(CharCount(std::string_view(submission.texts).substr(textAt)));
    credits += m.parts;
  }
  if (state.account.balance < credits) {
    note = "needs " + std::to_string(credits) + " credits, has " + std::to_string(state.account.balance);
    return TextReply("001");
  }
  state.account.balance -= credits;

  submission.request = seq;
  submission.user = state.account.user;
  submission.page = page.path;
  submission.sender = sender;
  submission.tos = *tos;
  submission.isDR = form.get("isDR").value_or("");
  submission.priority = form.get("priority").value_or("");
  submission.isConcatSms = form.get("IsConcatSMS").value_or("");
  submission.notifyMe = form.get("NotifyMe").value_or("");
  submission.submitted = now();
  submissions_.push_back(std::move(submission));

  taking.taken = true;
  if (page.scheduled) {
    for (std::size_t i = 0; i < n; ++i) {
      StoredMessage& m = messages_[first + i];
      m.schedule = static_cast<std::uint32_t>(schedules_.size());
      Schedule& schedule = schedules_.emplace_back();
      schedule.afterMinutes = minutes[i];
      schedule.name = std::move(titles[i]);
      schedule.due = submissions_.back().submitted;
      // A moment already passed is sent at once.
      if (minutes[i] > 0) {
        m.status = MessageStatus::Scheduled;
        schedule.due = MinuteStart(schedule.due) + std::chrono::minutes(minutes[i]);
        pending_.push_back(first + i);
      }
    }
  }
  return TextReply("000");
}

}  // namespace vlrs::sim
