/*
 * Keeps a do-not-send list in memory and mirrors it to a text file. The constructor parses the
 * whole file into list_; after that add and remove change list_ first and call save only when
 * something really changed, while queries never touch the disk. save writes the fields in the
 * order ReadList expects them: number, moment, note. Failures of the file calls surface as
 * RuntimeError naming the list file.
 */
#include "win/file_do_not_send_list.h"

#include <windows.h>

#include <unordered_set>
#include <utility>

#include "base/runtime_error.h"
#include "base/utf8_path.h"
#include "gateway/send_journal.h"
#include "win/known_folders.h"
#include "win/tab_fields.h"
#include "win/win_error.h"

namespace vlrs::win {

namespace {

[[noreturn]] void ThrowListError(const std::filesystem::path& file, const std::string& what) {
  throw RuntimeError(kErrPathFileAccess, "The do-not-send list \"" + Utf8OfPath(file) + "\" " + what);
}

// Call it before anything else can change the thread's last error, because the reason is taken
// from there.
[[noreturn]] void ThrowSystemError(const std::filesystem::path& file, const std::string& what) {
  ThrowListError(file, what + ": " + SystemErrorText(GetLastError()));
}

// A missing file or folder reads as empty text, the same as an empty list; any other failure to
// open throws.
std::string ReadWhole(const std::filesystem::path& file) {
  HANDLE h = CreateFileW(file.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) return {};
    ThrowSystemError(file, "cannot be read");
  }
  std::string text;
  char buffer[65536];
  DWORD got = 0;
  BOOL ok;
  while ((ok = ReadFile(h, buffer, sizeof buffer, &got, nullptr)) && got > 0) text.append(buffer, got);
  // CloseHandle may change the last error, so the read's own code is kept and put back for the
  // message.
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok) {
    SetLastError(error);
    ThrowSystemError(file, "cannot be read");
  }
  return text;
}

// Unknown moments (a number typed in by hand) are kept as such.
constexpr LocalDateTime kUnknownMoment{};

// The entries of a list file, each number once (a later spelling of a listed number is passed over).
std::vector<DoNotSendEntry> ReadList(const std::filesystem::path& file) {
  const std::string text = ReadWhole(file);
  // Notepad marks what it saves: UTF-8 with a byte-order mark is read, UTF-16 is refused plainly.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    ThrowListError(file, "is saved as Unicode (UTF-16): save it as UTF-8 text");
  std::vector<DoNotSendEntry> entries;
  std::unordered_set<std::string> listed;
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // Skipped lines count too, so the number in an error message is the one a text editor shows.
  for (int lineNumber = 1; start < text.size(); ++lineNumber) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a line feed; start then passes text.size() and the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
    // SplitFields returns at least one field, so fields[0] exists even for a line that begins with
    // a tab.
    const std::vector<std::string> fields = SplitFields(line);
    const std::optional<std::string> number = DoNotSendNumber(fields[0]);
    if (!number) {
      ThrowListError(file,
                     "line " + std::to_string(lineNumber) + ": \"" + fields[0] + "\" is not a mobile number");
    }
    // Duplicates are judged by the key, not the spelling, and the first entry keeps its moment and
    // note.
    if (!listed.emplace(DoNotSendKey(*number)).second) continue;
    std::optional<LocalDateTime> added;
    // A moment that does not parse is treated like a missing one instead of refusing the file.
    if (fields.size() > 1 && !fields[1].empty()) added = ParseJournalTime(fields[1]);
    entries.push_back(
        {*number, added.value_or(kUnknownMoment), fields.size() > 2 ? fields[2] : std::string()});
  }
  return entries;
}

}  // namespace

// file_ is declared before list_, so it is already set when ReadList uses it; the parameter itself
// has been moved from.
FileDoNotSendList::FileDoNotSendList(std::filesystem::path file)
    : file_(std::move(file)), list_(ReadList(file_)) {}

DoNotSendAddition FileDoNotSendList::add(const std::vector<std::string>& numbers, std::string_view note,
                                         const LocalDateTime& when) {
  const DoNotSendAddition result = list_.add(numbers, note, when);
  if (result.added > 0) save();
  return result;
}

std::size_t FileDoNotSendList::remove(const std::vector<std::string>& numbers) {
  const std::size_t removed = list_.remove(numbers);
  if (removed > 0) save();
  return removed;
}

void FileDoNotSendList::save() {
  std::string text;
  for (const DoNotSendEntry& e : list_.entries()) {
    text += e.number;
    // An unknown moment becomes an empty field, which ReadList turns back into kUnknownMoment. The
    // field is written even so, to keep the note in third place.
    AppendField(text, e.added == kUnknownMoment ? std::string() : JournalTimeText(e.added));
    AppendField(text, e.note);
    text += '\n';
  }
  std::filesystem::path temporary = file_;
  // The name gains a suffix, as in "do-not-send.txt.new", and stays in the same folder, so the
  // move is a rename within one volume.
  temporary += L".new";
  HANDLE h = CreateFileW(temporary.wstring().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) ThrowSystemError(file_, "cannot be written");
  DWORD written = 0;
  // The new text must be complete and flushed before the move below, or the old list could be
  // replaced by one not yet on the disk.
  const bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size() && FlushFileBuffers(h);
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok || !MoveFileExW(temporary.wstring().c_str(), file_.wstring().c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    if (!ok) SetLastError(error);
    // Deleting the temporary file can overwrite the last error, so the code of the step that
    // failed is carried across it.
    const DWORD failure = GetLastError();
    DeleteFileW(temporary.wstring().c_str());
    SetLastError(failure);
    ThrowSystemError(file_, "cannot be written");
  }
}

std::unique_ptr<DoNotSendList> OpenUserDoNotSendList() {
  return std::make_unique<FileDoNotSendList>(UserDataFolder() / kDoNotSendFileName);
}

}  // namespace vlrs::win
