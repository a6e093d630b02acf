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

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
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
  // every number with a line feed).
  const auto numberField = form.get("mobilenumber");
  if (!numberField || numberField->empty()) return error("no mobilenumber");
  std::vector<std::string> numbers;
  for (const auto& item : Split(*numberField, ",")) {
    numbers.push_back(Cp1252ToUtf8(TrimBlanks(item)));
    if (numbers.back().empty()) return error("empty item in mobilenumber");
  }
  const std::size_t n = numbers.size();

  const auto messageField = form.get("message");
  if (!messageField || messageField->empty()) return error("no message");
  std::string templateText = Cp1252ToUtf8(*messageField);
  if (page.bulk) {
    // The large-list pages take the template with its angle brackets escaped.
    templateText = ReplaceAll(ReplaceAll(templateText, "|VLRS_LT|", "<"), "|VLRS_GT|", ">");
  }

  const auto records = ParseCellData(form.get("MMCellData").value_or(""));
  if (!records) return error("MMCellData entry without SOH");
  if (!records->empty() && records->size() != n) {
    return error("MMCellData has " + std::to_string(records->size()) + " records for " + std::to_string(n) +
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

  std::vector<std::string> texts;
  texts.reserve(n);
  std::int64_t credits = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (records->empty()) {
      texts.push_back(templateText);
    } else {
      CellRecord record;
      for (const auto& [name, value] : (*records)[i])
        record.emplace_back(Cp1252ToUtf8(name), Cp1252ToUtf8(value));
      texts.push_back(ExpandTemplate(templateText, record));
    }
    credits += SmsParts(CharCount(texts.back()));
  }
  if (state.account.balance < credits) {
    note = "needs " + std::to_string(credits) + " credits, has " + std::to_string(state.account.balance);
    return TextReply("001");
  }
  state.account.balance -= credits;

  const SimTime t = now();
  for (std::size_t i = 0; i < n; ++i) {
    StoredMessage stored;
    OutboxMessage& m = stored.message;
    m.id = static_cast<std::int64_t>(messages_.size()) + 1;
    m.request = seq;
    m.user = state.account.user;
    m.page = page.path;
    m.number = numbers[i];
    m.sender = sender;
    m.text = texts[i];
    m.parts = SmsParts(CharCount(m.text));
    m.tos = *tos;
    m.isDR = form.get("isDR").value_or("");
    m.priority = form.get("priority").value_or("");
    m.isConcatSms = form.get("IsConcatSMS").value_or("");
    m.notifyMe = form.get("NotifyMe").value_or("");
    stored.submitted = t;
    stored.due = t;
    stored.delivered = t;
    if (page.scheduled) {
      m.scheduledAfterMinutes = minutes[i];
      m.schedulerName = titles[i];
      // A moment already passed is sent at once.
      if (minutes[i] > 0) {
        m.status = MessageStatus::Scheduled;
        stored.due = MinuteStart(t) + std::chrono::minutes(minutes[i]);
        pending_.push_back(messages_.size());
      }
    }
    messages_.push_back(std::move(stored));
  }
  return TextReply("000");
}

}  // namespace vlrs::sim
