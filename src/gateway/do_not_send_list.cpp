/*
 * Keeps a list of numbers and matches them by a reduced key instead of their spelling.
 * DoNotSendNumber turns typed text into a number fit for the list; add, remove and keys then
 * compare or return DoNotSendKey values, while the entries keep the spelling they came with. Keys
 * are not stored but worked out from the entries at each call.
 */
#include "gateway/do_not_send_list.h"

#include <algorithm>
#include <unordered_set>

#include "base/text.h"
#include "gateway/send_journal.h"

namespace vlrs {

namespace {

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast matters where char is signed: bytes of non-ASCII text would be negative, count as
    // below 0x20 and be blanked. Tabs are replaced too, so a note can't add a column to the table.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view DoNotSendKey(std::string_view number) {
  number = TrimBlanks(number);
  // The result is a view into the caller's text and lasts only as long as that does. The "+" goes
  // before the "00", so "+00447" and "447" share a key.
  if (number.starts_with('+')) number.remove_prefix(1);
  if (number.starts_with("00")) number.remove_prefix(2);
  return number;
}

bool IsSameListedNumber(std::string_view listed, std::string_view number) {
  return DoNotSendKey(listed) == DoNotSendKey(number);
}

std::optional<std::string> DoNotSendNumber(std::string_view typed) {
  std::string number(TrimBlanks(RemoveChars(typed, ".-")));
  const std::string_view digits = std::string_view(number).substr(number.starts_with('+') ? 1 : 0);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  // "00" and "+00" pass the digit test but leave an empty key, so they are refused.
  if (DoNotSendKey(number).empty()) return std::nullopt;
  return number;
}

DoNotSendAddition MemoryDoNotSendList::add(const std::vector<std::string>& numbers, std::string_view note,
                                           const LocalDateTime& when) {
  std::unordered_set<std::string> listed;
  for (const DoNotSendEntry& e : entries_) listed.emplace(DoNotSendKey(e.number));
  DoNotSendAddition result;
  for (const std::string& n : numbers) {
    // One emplace both tests and records the key, so a number repeated within the same call also
    // counts as already there.
    if (!listed.emplace(DoNotSendKey(n)).second) {
      ++result.alreadyThere;
      continue;
    }
    entries_.push_back({n, when, std::string(note)});
    ++result.added;
  }
  return result;
}

std::size_t MemoryDoNotSendList::remove(const std::vector<std::string>& numbers) {
  std::unordered_set<std::string> gone;
  for (const std::string& n : numbers) gone.emplace(DoNotSendKey(n));
  // The set holds strings and has no look-up by view, hence the temporary string per entry. The
  // entries that stay keep their order.
  return std::erase_if(
      entries_, [&](const DoNotSendEntry& e) { return gone.contains(std::string(DoNotSendKey(e.number))); });
}

std::vector<std::string> MemoryDoNotSendList::keys() {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const DoNotSendEntry& e : entries_) out.emplace_back(DoNotSendKey(e.number));
  return out;
}

std::string DoNotSendTable(const std::vector<DoNotSendEntry>& entries) {
  std::string out;
  for (const DoNotSendEntry& e : entries) {
    out.append(e.number);
    out.push_back('\t');
    out.append(JournalTimeText(e.added));
    out.push_back('\t');
    out.append(OneLine(e.note));
    out.push_back('\n');
  }
  return out;
}

}  // namespace vlrs
