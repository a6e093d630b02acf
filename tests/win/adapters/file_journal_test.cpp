/*
 * Tests a journal that logs postings and their outcomes in a file, so that numbers whose posting
 * got no answer can be found later. A posting is recorded first and gets an id counted up from 1;
 * its outcome is then recorded under that id. The tests reopen the file with a new journal object
 * to see what survived, including after a killed writer process and a line cut short. History
 * comes newest first.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "base/runtime_error.h"
#include "support/temp_dir.h"
#include "win/file_send_journal.h"

namespace vlrs::win {
namespace {

std::filesystem::path HelperNextToMe(const wchar_t* name) {
  // Built from the running program's own path, so the working directory plays no part.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / name;
}

// Runs the helper that records a posting and is killed straight after; gives its exit code.
DWORD RunKilledWriter(const std::filesystem::path& journal) {
  // Both paths are quoted because they may hold spaces. The string must be writable, as
  // CreateProcessW may change the command line it is given.
  std::wstring command =
      L"\"" + HelperNextToMe(L"journal_writer.exe").wstring() + L"\" \"" + journal.wstring() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // 1000 for a failed start and 1001 for an unread exit code differ from the 9 the test expects,
  // so neither passes for the helper's own end.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 1000;
  // If the helper still runs after 30 seconds, the code read below is STILL_ACTIVE (259), which
  // fails the test too.
  WaitForSingleObject(pi.hProcess, 30000);
  DWORD code = 1001;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// `numbers`: the request's number field, a literal that outlives the record.
SubmissionRecord Record(std::string_view numbers, int minute) {
  const SubmissionNumberList list = SubmissionNumberList::OfField(numbers);
  // Counted from the parsed list, so the two cannot disagree: "4911,4922" gives 2.
  const auto count = static_cast<std::size_t>(std::distance(list.begin(), list.end()));
  return SubmissionRecord{{2026, 12, 25, 11, minute, 0}, "Book1", "Sheet1", "SMS_Excel/Send.asp", count, list,
                          {"user=a&", "&msg=hi"}};
}

TEST(FileSendJournalTest, APostingSurvivesTheProcessBeingKilled) {
  testing::TempDir dir("vlrs-journal");
  const auto file = dir.path() / "journal.log";
  ASSERT_EQ(RunKilledWriter(file), 9u);
  FileSendJournal journal(file);
  const auto entries = journal.history(std::nullopt);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].state, SubmissionState::Posting);
  EXPECT_EQ(entries[0].workbook, "C:\\data\\Kunden \xC3\x9C.xlsx");
  EXPECT_EQ(entries[0].recipients, 2u);
  // A posting still in state Posting counts as unanswered. Only the first of these two numbers is
  // in it.
  const auto overlap = journal.findUnanswered({"491709876543", "4917000000"}, {2026, 12, 25, 0, 0, 0});
  EXPECT_EQ(overlap.sharedNumbers, 1u);
}

TEST(FileSendJournalTest, OutcomesAndOddTextSurviveAReopen) {
  testing::TempDir dir("vlrs-journal");
  const auto file = dir.path() / "journal.log";
  {
    FileSendJournal journal(file);
    const auto first = journal.recordPosting(Record("4911,4922", 1));
    const auto second = journal.recordPosting(Record("4933", 2));
    journal.recordOutcome(first, SubmissionState::Answered, "OK\tline one\nline two \\ end");
    journal.recordOutcome(second, SubmissionState::NoAnswer, "");
    // Only ids 1 and 2 have been given out, so 7 names no posting.
    EXPECT_THROW(journal.recordOutcome(7, SubmissionState::NoAnswer, ""), RuntimeError);
  }
  FileSendJournal reopened(file);
  const auto entries = reopened.history(std::nullopt);
  ASSERT_EQ(entries.size(), 2u);
  // Index 1 is the older posting, since the newest comes first.
  EXPECT_EQ(entries[1].state, SubmissionState::Answered);
  EXPECT_EQ(entries[1].reply, "OK\tline one\nline two \\ end");
  EXPECT_EQ(entries[0].state, SubmissionState::NoAnswer);
  // NoAnswer leaves a number open, while Answered takes it out of the search.
  EXPECT_EQ(reopened.findUnanswered({"4933"}, {2026, 1, 1, 0, 0, 0}).sharedNumbers, 1u);
  EXPECT_EQ(reopened.findUnanswered({"4911"}, {2026, 1, 1, 0, 0, 0}).sharedNumbers, 0u);
  // Numbering goes on from the two postings in the file instead of starting again at 1.
  EXPECT_EQ(reopened.recordPosting(Record("4944", 3)), 3);
}

TEST(FileSendJournalTest, ALineCutShortByACrashIsDroppedAndTheNextOneStartsClean) {
  testing::TempDir dir("vlrs-journal");
  const auto file = dir.path() / "journal.log";
  {
    FileSendJournal journal(file);
    journal.recordPosting(Record("4911", 1));
  }
  std::ofstream(file, std::ios::binary | std::ios::app) << "O\t1\tansw";  // torn: no line end
  {
    FileSendJournal journal(file);
    ASSERT_EQ(journal.history(std::nullopt).size(), 1u);
    // The torn outcome does not count, so the posting is as it was before it.
    EXPECT_EQ(journal.history(std::nullopt)[0].state, SubmissionState::Posting);
    EXPECT_EQ(journal.recordPosting(Record("4922", 2)), 2);
  }
  FileSendJournal journal(file);
  // Had the second posting been appended straight onto the torn piece, this reopen would not find
  // two whole records.
  EXPECT_EQ(journal.history(std::nullopt).size(), 2u);
}

TEST(FileSendJournalTest, AFolderThatIsMissingIsAClearError) {
  testing::TempDir dir("vlrs-journal");
  try {
    FileSendJournal journal(dir.path() / "missing" / "journal.log");
    FAIL() << "opened";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vlrs::win
