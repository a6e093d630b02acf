// Test helper: records one submission in the journal file named on the command line, then ends the
// process at once (as a crash or a killed program would), closing nothing.
#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "win/file_send_journal.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 2) return 2;
  // Left open on purpose: the process is killed with the file still open.
  auto journal = std::make_unique<vlrs::win::FileSendJournal>(argv[1]);
  const std::string body = "user=a&numbers=491701234567";
  vlrs::SubmissionRecord record{{2026, 12, 25, 10, 30, 0},
                                "C:\\data\\Kunden \xC3\x9C.xlsx",
                                "Sheet1",
                                "SMS_Excel/Send.asp",
                                2,
                                vlrs::SubmissionNumberList::OfField("491701234567,491709876543"),
                                {body}};
  journal->recordPosting(record);
  TerminateProcess(GetCurrentProcess(), 9);
  return 0;
}
