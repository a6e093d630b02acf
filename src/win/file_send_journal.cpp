/*
 * Records submissions and their outcomes as tab-separated lines in a file and answers queries from
 * a copy in memory. Opening reads the file, cuts off an unfinished last line, replays the rest
 * into events_ and leaves the file pointer at the end. From then on each event is appended and
 * flushed first and enters events_ only when that succeeded, so memory does not run ahead of the
 * file. An outcome refers to its posting by id, so the posting has to be recorded first.
 */
#include "win/file_send_journal.h"

#include <windows.h>

#include <charconv>

#include "base/runtime_error.h"
#include "base/utf8_path.h"
#include "win/known_folders.h"
#include "win/sha256.h"
#include "win/tab_fields.h"
#include "win/win_error.h"

namespace vlrs::win {

namespace {

constexpr char kPosting = 'P';
constexpr char kOutcome = 'O';

[[noreturn]] void ThrowJournalError(const std::filesystem::path& file, const std::string& what) {
  throw RuntimeError(kErrPathFileAccess, "The send journal \"" + Utf8OfPath(file) + "\" " + what + ": " +
                                             SystemErrorText(GetLastError()));
}

// The whole text has to be the number: "12" gives 12, while "12x", an empty text or a value too
// large for Int gives nullopt.
template <class Int>
std::optional<Int> ParseInt(std::string_view text) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Replays one line; a line that does not read (damaged) is passed over.
void Replay(MemorySendJournal& events, std::string_view line) {
  const std::vector<std::string> f = SplitFields(line);
  if (f[0].size() != 1) return;
  // Nine fields are the letter and the eight that recordPosting appends; an outcome has four.
  // Change the writer and these counts and indexes together.
  if (f[0][0] == kPosting && f.size() == 9) {
    const auto time = ParseJournalTime(f[2]);
    const auto recipients = ParseInt<std::size_t>(f[6]);
    if (!time || !recipients) return;
    // The last field is the hash, which takes the place of the body just as in recordPosting.
    SubmissionRecord record{*time, f[3], f[4], f[5], *recipients, SubmissionNumberList::OfField(f[7]),
                            {f[8]}};
    events.recordPosting(record);
  } else if (f[0][0] == kOutcome && f.size() == 4) {
    const auto id = ParseInt<std::int64_t>(f[1]);
    const auto state = SubmissionStateFromName(f[2]);
    // An outcome for an id with no row yet is passed over here, so that one bad line does not stop
    // the journal from opening.
    if (!id || !state || *id < 1 || *id > static_cast<std::int64_t>(events.rows().size())) return;
    events.recordOutcome(*id, *state, f[3]);
  }
}

}  // namespace

FileSendJournal::FileSendJournal(const std::filesystem::path& file) : file_(file) {
  // Others may read the file while it is open, but a second open that asks for write access is
  // refused, which leaves a single writer.
  HANDLE h = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowJournalError(file, "cannot be opened");
  handle_ = h;
  // The destructor does not run for an object whose constructor throws, so the handle is closed in
  // the catch below.
  try {
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    for (;;) {
      if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr)) ThrowJournalError(file, "cannot be read");
      if (got == 0) break;
      text.append(buffer, got);
    }
    // What follows the last line end is a line a crash cut short: drop it, so the next line starts clean.
    const std::size_t end = text.rfind('\n');
    // With 25 bytes read and the last line feed at index 19, kept is 20 and the five bytes after
    // it are cut off. Without a line feed nothing is kept.
    const std::size_t kept = end == std::string::npos ? 0 : end + 1;
    if (kept != text.size()) {
      LARGE_INTEGER at;
      at.QuadPart = static_cast<LONGLONG>(kept);
      // SetEndOfFile cuts at the current file pointer, so the pointer is moved first.
      if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !SetEndOfFile(h))
        ThrowJournalError(file, "cannot be repaired");
    }
    std::size_t start = 0;
    while (start < kept) {
      // The kept text ends in a line feed, so this search finds one for every line.
      const std::size_t lf = text.find('\n', start);
      Replay(events_, std::string_view(text).substr(start, lf - start));
      start = lf + 1;
    }
    LARGE_INTEGER zero{};
    // append writes at the file pointer, which therefore has to stand at the end.
    if (!SetFilePointerEx(h, zero, nullptr, FILE_END)) ThrowJournalError(file, "cannot be read");
  } catch (...) {
    CloseHandle(h);
    throw;
  }
}

FileSendJournal::~FileSendJournal() {
  CloseHandle(static_cast<HANDLE>(handle_));
}

// Returns only when the whole line is written and flushed, and throws otherwise; callers rely on
// this to update events_ afterwards.
void FileSendJournal::append(const std::string& line) {
  DWORD written = 0;
  if (!WriteFile(static_cast<HANDLE>(handle_), line.data(), static_cast<DWORD>(line.size()), &written,
                 nullptr) ||
      written != line.size()) {
    ThrowJournalError(file_, "cannot be written");
  }
  if (!FlushFileBuffers(static_cast<HANDLE>(handle_))) ThrowJournalError(file_, "cannot be written");
}

std::int64_t FileSendJournal::recordPosting(const SubmissionRecord& record) {
  const std::string hash = Sha256Hex(record.bodyWithoutPassword);
  std::string numbers;
  for (const std::string_view n : record.numbers) {
    if (!numbers.empty()) numbers += ',';
    numbers += n;
  }
  // Ids count postings from 1: with two rows in memory the next id is 3.
  const std::int64_t id = static_cast<std::int64_t>(events_.rows().size()) + 1;
  std::string line(1, kPosting);
  AppendField(line, std::to_string(id));
  AppendField(line, JournalTimeText(record.time));
  AppendField(line, record.workbook);
  AppendField(line, record.sheet);
  AppendField(line, record.page);
  AppendField(line, std::to_string(record.recipients));
  AppendField(line, numbers);
  AppendField(line, hash);
  line += '\n';
  append(line);
  // Memory gets the hash in place of the body, so a row looks the same now as after a replay.
  SubmissionRecord kept = record;
  kept.bodyWithoutPassword = {hash};
  return events_.recordPosting(kept);
}

void FileSendJournal::recordOutcome(std::int64_t id, SubmissionState state, std::string_view reply) {
  // An unknown id is refused (by the events) before anything is written.
  if (id < 1 || id > static_cast<std::int64_t>(events_.rows().size()))
    events_.recordOutcome(id, state, reply);
  std::string line(1, kOutcome);
  AppendField(line, std::to_string(id));
  AppendField(line, SubmissionStateName(state));
  // Only an answered submission stores reply text; otherwise the field is empty but still written,
  // because Replay expects four fields.
  AppendField(line, state == SubmissionState::Answered ? JournalReplyText(reply) : std::string());
  line += '\n';
  append(line);
  events_.recordOutcome(id, state, reply);
}

UnansweredOverlap FileSendJournal::findUnanswered(const std::vector<std::string_view>& numbers,
                                                  const LocalDateTime& since) {
  return events_.findUnanswered(numbers, since);
}

std::vector<JournalEntry> FileSendJournal::history(const std::optional<LocalDateTime>& since) {
  return events_.history(since);
}

std::unique_ptr<SendJournal> OpenUserSendJournal() {
  return std::make_unique<FileSendJournal>(UserDataFolder() / kSendJournalFileName);
}

}  // namespace vlrs::win
