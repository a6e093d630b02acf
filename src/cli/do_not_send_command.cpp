/*
 * Carries out the do-not-send actions on a DoNotSendList: show, add, remove, import and export.
 * RunDoNotSend opens the user's list and passes it to RunDoNotSendOn, which picks one handler by
 * the action and flushes the output after it. Typed numbers must all pass DoNotSendNumber before
 * the list is changed, whereas an import leaves out the entries that fail and reports them. Counts
 * go to out and complaints to err; a bad number or an unreadable file leaves as CliError.
 */
#include "cli/do_not_send_command.h"

#include <fstream>
#include <utility>

#include "base/runtime_error.h"
#include "base/text.h"
#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/terminal.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/system_clock.h"
#include "platform/workbook_files_disk.h"
#include "host/memory_host.h"

namespace vlrs::cli {

namespace {

// Folds only A to Z, whatever the locale: "List.XLSX" gives ".xlsx".
std::string LowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

bool IsWorkbookName(const std::filesystem::path& file) {
  const std::string ext = LowerExtension(file);
  return ext == ".xlsx" || ext == ".xlsm" || ext == ".xls";
}

std::vector<ImportedLine> FirstColumn(const std::filesystem::path& file) {
  std::unique_ptr<MemoryWorkbook> book;
  try {
    book = DiskWorkbookFiles().load(file, true);
  } catch (const RuntimeError& e) {
    // Rethrown as CliError so that the message names the file.
    throw CliError("cannot read " + file.string() + ": " + e.description());
  }
  std::vector<ImportedLine> out;
  if (book->sheetCount() < 1) return out;
  const MemorySheet& sheet = std::as_const(*book).sheet(1);
  const auto used = sheet.usedRange();
  if (!used) return out;
  for (std::int32_t r = used->first.row; r <= used->last.row; ++r) {
    const CellValue v = sheet.value({r, 1});
    if (v.isEmpty()) continue;
    out.push_back({static_cast<std::size_t>(r), ValueToText(v)});
  }
  return out;
}

std::vector<ImportedLine> Lines(const std::filesystem::path& file) {
  const std::string text = ReadTextFile("the import file", file.string());
  std::vector<ImportedLine> out;
  std::size_t line = 1;
  std::size_t start = 0;
  // The bound is <= so that text after the last newline is read too: in "a\nb" the pieces start at
  // 0 and 2, then start becomes 4 and the loop ends. A file ending in a newline gives one last
  // empty piece, which is dropped below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view piece(text.data() + start, end - start);
    if (piece.ends_with('\r')) piece.remove_suffix(1);
    // Blank lines are dropped but still counted, so the line number matches what an editor shows.
    // The text is kept untrimmed.
    if (!Trim(piece).empty()) out.push_back({line, std::string(piece)});
    start = end + 1;
    ++line;
  }
  return out;
}

// The numbers as the list keeps them; a usage error names the first that is none.
std::vector<std::string> NumbersOrRefuse(const std::vector<std::string>& typed) {
  std::vector<std::string> numbers;
  numbers.reserve(typed.size());
  for (const std::string& t : typed) {
    auto n = DoNotSendNumber(t);
    if (!n) throw CliError(t + ": not a mobile number (digits, optionally after \"+\")", kExitUsage);
    numbers.push_back(std::move(*n));
  }
  return numbers;
}

void PrintAddition(const DoNotSendAddition& a, std::ostream& out) {
  out << a.added << " added, " << a.alreadyThere << " already there\n";
}

// The note and the numbers are checked before list.add, so a refused number leaves the list as it
// was.
int Add(DoNotSendList& list, const DoNotSendOptions& o, const Clock& clock, std::ostream& out) {
  if (o.note) RequireUtf8("--note", *o.note);
  const std::vector<std::string> numbers = NumbersOrRefuse(o.numbers);
  PrintAddition(list.add(numbers, o.note.value_or(""), clock.now()), out);
  return kExitSuccess;
}

int Remove(DoNotSendList& list, const DoNotSendOptions& o, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> numbers = NumbersOrRefuse(o.numbers);
  std::size_t removed = 0;
  std::vector<std::string> absent;
  for (const std::string& n : numbers) {
    // Removed one by one, because remove gives back only a count and the absent numbers have to be
    // named. One absent number is enough for kExitRefused, even though the others are gone by
    // then.
    const std::size_t gone = list.remove({n});
    if (gone == 0) absent.push_back(n);
    removed += gone;
  }
  out << removed << " removed\n";
  // Flushed first so that the count appears ahead of the complaints when both streams share a
  // terminal.
  out.flush();
  for (const std::string& n : absent) err << "vlrs: " << n << " is not on the do-not-send list\n";
  return absent.empty() ? kExitSuccess : kExitRefused;
}

int Import(DoNotSendList& list, const DoNotSendOptions& o, const Clock& clock, std::ostream& out,
           std::ostream& err) {
  std::vector<std::string> numbers;
  std::size_t skipped = 0;
  std::optional<ImportedLine> firstSkipped;
  for (ImportedLine& l : ReadImportFile(o.file)) {
    if (auto n = DoNotSendNumber(l.text)) {
      numbers.push_back(std::move(*n));
    } else {
      // Only the first bad entry is kept as an example; the rest are just counted. The exit status
      // stays kExitSuccess however many are skipped.
      if (!firstSkipped) firstSkipped = l;
      ++skipped;
    }
  }
  PrintAddition(list.add(numbers, "", clock.now()), out);
  if (firstSkipped) {
    out.flush();
    err << "vlrs: " << skipped << (skipped == 1 ? " entry was" : " entries were")
        << " not a mobile number and left out (the first: line " << firstSkipped->line << ", \""
        << firstSkipped->text.substr(0, 40) << "\")\n";
  }
  return kExitSuccess;
}

int Export(DoNotSendList& list, const DoNotSendOptions& o, std::ostream& out) {
  // Refused by name before the file is opened, since opening it would already truncate an existing
  // workbook. A .csv name passes.
  if (IsWorkbookName(o.file)) {
    throw CliError(
        o.file.string() + ": the list is written as text, one number per line, never into a workbook",
        kExitUsage);
  }
  std::string text;
  // The text is built before the file is truncated, so a list that cannot be read does not cost
  // the user an earlier export.
  const std::vector<DoNotSendEntry> entries = list.entries();
  for (const DoNotSendEntry& e : entries) {
    text.append(e.number);
    text.push_back('\n');
  }
  std::ofstream file(o.file, std::ios::binary | std::ios::trunc);
  if (file) {
    // Numbers of people: for the user's eyes alone, like the journal.
    std::error_code ec;
    // The mode is narrowed while the file is still empty, ahead of the first number. The overload
    // with ec does not throw on failure.
    std::filesystem::permissions(
        o.file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing writes out what is still buffered, so the single test below covers opening, writing
    // and closing.
    file.close();
  }
  if (!file) throw CliError("cannot write " + o.file.string());
  out << entries.size() << " exported\n";
  return kExitSuccess;
}

}  // namespace

std::vector<ImportedLine> ReadImportFile(const std::filesystem::path& file) {
  const std::string ext = LowerExtension(file);
  // A .csv goes through the workbook loader so that only its first column is taken. Any other
  // extension, or none, is read as plain lines.
  if (IsWorkbookName(file) || ext == ".csv") return FirstColumn(file);
  return Lines(file);
}

int RunDoNotSendOn(DoNotSendList& list, const DoNotSendOptions& o, const Clock& clock, std::ostream& out,
                   std::ostream& err) {
  int status = kExitSuccess;
  switch (o.action) {
    case DoNotSendAction::List:
      out << DoNotSendTable(list.entries());
      break;
    case DoNotSendAction::Add:
      status = Add(list, o, clock, out);
      break;
    case DoNotSendAction::Remove:
      status = Remove(list, o, out, err);
      break;
    case DoNotSendAction::Import:
      status = Import(list, o, clock, out, err);
      break;
    case DoNotSendAction::Export:
      status = Export(list, o, out);
      break;
  }
  out.flush();
  return status;
}

int RunDoNotSend(const DoNotSendOptions& o, std::ostream& out, std::ostream& err) {
  // Numbers are checked before the journal's file is touched.
  if (o.action == DoNotSendAction::Add || o.action == DoNotSendAction::Remove) NumbersOrRefuse(o.numbers);
  const auto list = OpenUserDoNotSendList();
  return RunDoNotSendOn(*list, o, SystemClock(), out, err);
}

}  // namespace vlrs::cli
