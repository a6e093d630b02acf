/*
 * Supplies the text forms of the send journal and a journal held in memory. A submission enters
 * through recordPosting as posting and is moved on by recordOutcome under the id it was given;
 * until it is answered, anyUnanswered and findUnanswered count it as open. The time functions
 * convert between moments and text, with one ISO parser behind both the stored form and the user's
 * input. HistoryTable lays out the entries that history returns.
 */
#include "gateway/send_journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/runtime_error.h"
#include "base/text.h"

namespace vlrs {

namespace {

constexpr int kErrJournal = 75;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A whole number written with minWidth to maxWidth digits and nothing else.
std::optional<int> Digits(std::string_view s, std::size_t minWidth, std::size_t maxWidth) {
  if (s.size() < minWidth || s.size() > maxWidth) return std::nullopt;
  // std::from_chars would accept a leading minus, so digits are checked first.
  if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// "YYYY-MM-DD", then optionally " " or "T" and "HH:MM" or "HH:MM:SS".
std::optional<LocalDateTime> ParseIsoDateTime(std::string_view text) {
  // The length test comes first because the fixed positions 4 and 7 are read right after it.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = Digits(text.substr(0, 4), 4, 4);
  const auto month = Digits(text.substr(5, 2), 2, 2);
  const auto day = Digits(text.substr(8, 2), 2, 2);
  if (!year || !month || !day) return std::nullopt;
  LocalDateTime t{*year, *month, *day, 0, 0, 0};
  if (text.size() > 10) {
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    const std::string_view time = text.substr(11);
    // Only "HH:MM" and "HH:MM:SS" have these lengths, which also makes reading positions 2 and 5
    // valid.
    if (time.size() != 5 && time.size() != 8) return std::nullopt;
    if (time[2] != ':' || (time.size() == 8 && time[5] != ':')) return std::nullopt;
    const auto hour = Digits(time.substr(0, 2), 2, 2);
    const auto minute = Digits(time.substr(3, 2), 2, 2);
    const auto second = time.size() == 8 ? Digits(time.substr(6, 2), 2, 2) : std::optional<int>(0);
    if (!hour || !minute || !second) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
  }
  // Digits checks width alone, so a month of 13 gets this far and is refused here.
  if (!IsValidDateTime(t)) return std::nullopt;
  return t;
}

// Line breaks and other control characters become spaces, so each entry stays on its line.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return Trim(out);
}

}  // namespace

std::string_view SubmissionStateName(SubmissionState state) {
  switch (state) {
    case SubmissionState::Posting:
      return "posting";
    case SubmissionState::Answered:
      return "answered";
    case SubmissionState::NoAnswer:
      return "no answer";
  }
  // Reached only by a value outside the enum.
  return "posting";
}

std::optional<SubmissionState> SubmissionStateFromName(std::string_view name) {
  // Compares against SubmissionStateName, so the words are spelled in one place; the match is
  // exact, case included.
  for (const auto s : {SubmissionState::Posting, SubmissionState::Answered, SubmissionState::NoAnswer}) {
    if (SubmissionStateName(s) == name) return s;
  }
  return std::nullopt;
}

std::string JournalReplyText(std::string_view reply) {
  if (reply.size() <= kMaxJournalReplyBytes) return std::string(reply);
  // reply[end] is the first byte to be dropped. If a two-byte character occupies bytes 1999 and
  // 2000, end steps back from 2000 to 1999 and the whole character is left out.
  std::size_t end = kMaxJournalReplyBytes;
  while (end > 0 && IsContinuationByte(reply[end])) --end;
  return std::string(reply.substr(0, end));
}

std::string JournalTimeText(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

std::optional<LocalDateTime> ParseJournalTime(std::string_view text) {
  // Date, separator and time with seconds make 19 characters, so the shorter forms a user may type
  // are refused for stored times.
  if (text.size() != 19) return std::nullopt;
  return ParseIsoDateTime(text);
}

std::optional<LocalDateTime> ParseHistorySince(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  // ISO is tried first; "10:30" then fails the slash test below and gives nothing.
  if (auto iso = ParseIsoDateTime(trimmed)) return iso;
  // The system's own forms; a time alone is no date.
  if (trimmed.find('/') == std::string::npos) return std::nullopt;
  return ParseDateTime(trimmed);
}

std::string HistoryTable(const std::vector<JournalEntry>& entries) {
  struct Line {
    std::string cells[6];
  };
  const char* headings[6] = {"Time", "Workbook", "Sheet", "Recipients", "State", "Reply"};
  std::vector<Line> lines;
  lines.reserve(entries.size() + 1);
  Line head;
  for (int i = 0; i < 6; ++i) head.cells[i] = headings[i];
  // The headings are an ordinary first line, so they count towards the column widths.
  lines.push_back(std::move(head));
  for (const JournalEntry& e : entries) {
    Line line;
    line.cells[0] = SystemDateTimeText(e.time);
    line.cells[1] = OneLine(e.workbook);
    line.cells[2] = OneLine(e.sheet);
    line.cells[3] = std::to_string(e.recipients);
    line.cells[4] = std::string(SubmissionStateName(e.state));
    line.cells[5] = OneLine(e.reply);
    lines.push_back(std::move(line));
  }

  std::size_t widths[6] = {};
  for (const Line& line : lines) {
    // Widths are in characters, not bytes, or names with multi-byte letters would push later
    // columns out of line.
    for (int i = 0; i < 6; ++i) widths[i] = std::max(widths[i], CharCount(line.cells[i]));
  }
  std::string out;
  for (const Line& line : lines) {
    std::string text;
    for (int i = 0; i < 6; ++i) {
      const std::string& cell = line.cells[i];
      // Not negative, as the width is the maximum over these same cells. The Recipients heading
      // makes that column at least 10 wide, so "25" gets 8 or more spaces in front.
      const std::size_t pad = widths[i] - CharCount(cell);
      if (i == 3) {  // counts line up on the right
        text.append(pad, ' ');
        text += cell;
      } else {
        text += cell;
        if (i < 5) text.append(pad, ' ');
      }
      if (i < 5) text += "  ";
    }
    // An empty reply would otherwise leave the column gap at the end of the line.
    out += TrimRight(text);
    out += '\n';
  }
  return out;
}

// ---- MemorySendJournal

void MemorySendJournal::failIfTold() const {
  // The public calls run this before touching any row, so a simulated failure changes nothing.
  if (failure_) throw RuntimeError(kErrJournal, *failure_);
}

MemorySendJournal::Row& MemorySendJournal::row(std::int64_t id) {
  // Ids are row positions plus one and rows are not removed, so an id stays valid. Testing below 1
  // first keeps a negative id from becoming a huge index in the cast.
  if (id < 1 || static_cast<std::size_t>(id) > rows_.size()) {
    throw RuntimeError(kErrJournal, "no submission " + std::to_string(id) + " in the journal");
  }
  return rows_[static_cast<std::size_t>(id - 1)];
}

std::int64_t MemorySendJournal::recordPosting(const SubmissionRecord& record) {
  failIfTold();
  Row r;
  r.entry.id = static_cast<std::int64_t>(rows_.size()) + 1;
  r.entry.time = record.time;
  r.entry.workbook = record.workbook;
  r.entry.sheet = record.sheet;
  r.entry.page = record.page;
  r.entry.recipients = record.recipients;
  r.entry.state = SubmissionState::Posting;
  // The record's views last only for the call, so the row takes its own copies. Repeats collapse
  // in the set, while recipients still counts them.
  for (const std::string_view n : record.numbers) r.numbers.emplace(n);
  for (std::string_view piece : record.bodyWithoutPassword) r.bodyWithoutPassword += piece;
  rows_.push_back(std::move(r));
  return rows_.back().entry.id;
}

void MemorySendJournal::recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) {
  failIfTold();
  Row& r = row(id);
  r.entry.state = state;
  // Text passed with any other state is dropped, which keeps the reply empty unless answered.
  r.entry.reply = state == SubmissionState::Answered ? JournalReplyText(reply) : std::string();
}

bool MemorySendJournal::anyUnanswered(const LocalDateTime& since) {
  failIfTold();
  return std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) {
    // The same test as in findUnanswered; the two must agree, since a false here makes the caller
    // skip the search. A submission made exactly at `since` counts.
    return r.entry.time >= since && r.entry.state != SubmissionState::Answered;
  });
}

UnansweredOverlap MemorySendJournal::findUnanswered(const std::vector<std::string_view>& numbers,
                                                    const LocalDateTime& since) {
  failIfTold();
  // Pointers into rows_ hold because nothing is added to it during the search.
  std::vector<const Row*> open;
  for (const Row& r : rows_) {
    if (r.entry.time >= since && r.entry.state != SubmissionState::Answered) open.push_back(&r);
  }
  UnansweredOverlap overlap;
  std::vector<bool> touched(open.size(), false);
  std::unordered_set<std::string_view> counted;
  for (const std::string_view n : numbers) {
    const std::string key(n);
    for (std::size_t i = 0; i < open.size(); ++i) {
      if (!open[i]->numbers.contains(key)) continue;
      touched[i] = true;
      // The scan continues after a match so that every row holding the number is marked, while
      // `counted` adds the number once. One number found in two open rows gives sharedNumbers 1
      // and two times.
      if (counted.insert(n).second) ++overlap.sharedNumbers;
    }
  }
  for (std::size_t i = 0; i < open.size(); ++i) {
    if (touched[i]) overlap.submittedAt.push_back(open[i]->entry.time);
  }
  // SendAgainQuestion takes the first and last time as the range, so the order matters.
  std::sort(overlap.submittedAt.begin(), overlap.submittedAt.end());
  return overlap;
}

std::vector<JournalEntry> MemorySendJournal::history(const std::optional<LocalDateTime>& since) {
  failIfTold();
  std::vector<JournalEntry> out;
  for (const Row& r : rows_) {
    if (!since || r.entry.time >= *since) out.push_back(r.entry);
  }
  std::stable_sort(out.begin(), out.end(), [](const JournalEntry& a, const JournalEntry& b) {
    // At equal times the higher id, written later, comes first.
    return a.time != b.time ? a.time > b.time : a.id > b.id;
  });
  return out;
}

}  // namespace vlrs
