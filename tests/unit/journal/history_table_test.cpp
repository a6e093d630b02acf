// `vlrs history`: the table of submissions and the DATE it starts from.
#include <gtest/gtest.h>

#include "gateway/send_journal.h"

namespace vlrs::testing {
namespace {

// Builds one row from the fields the table shows; the remaining fields keep their defaults.
JournalEntry Entry(LocalDateTime t, std::string workbook, std::string sheet, std::size_t recipients,
                   SubmissionState state, std::string reply) {
  JournalEntry e;
  e.time = t;
  e.workbook = std::move(workbook);
  e.sheet = std::move(sheet);
  e.recipients = recipients;
  e.state = state;
  e.reply = std::move(reply);
  return e;
}

TEST(HistoryTable, ColumnsLineUpCountsToTheRightRepliesOnOneLine) {
  const std::vector<JournalEntry> entries = {
      Entry({2026, 12, 18, 14, 5, 9}, "/data/caf\xC3\xA9.xlsx", "Sheet1", 1002, SubmissionState::Answered,
            "000"),
      Entry({2026, 12, 18, 9, 0, 0}, "Book1", "", 3, SubmissionState::NoAnswer, ""),
      Entry({2026, 1, 2, 0, 0, 0}, "/b.xls", "Due", 12, SubmissionState::Posting, ""),
      Entry({2026, 1, 1, 23, 59, 59}, "/b.xls", "Due", 1, SubmissionState::Answered, "line one\r\nline\ttwo"),
  };
  // Widths are counted in characters, not bytes: the path with é has 15 characters in 16 bytes,
  // and the column is 15 wide plus two blanks. A time of midnight shows the date alone, and a row
  // without a reply ends without trailing blanks. In the last reply CR, LF and tab each become one
  // blank, which keeps the row on one line.
  EXPECT_EQ(HistoryTable(entries),
            "Time                   Workbook         Sheet   Recipients  State      Reply\n"
            "12/18/2026 2:05:09 PM  /data/caf\xC3\xA9.xlsx  Sheet1        1002  answered   000\n"
            "12/18/2026 9:00:00 AM  Book1                             3  no answer\n"
            "1/2/2026               /b.xls           Due             12  posting\n"
            "1/1/2026 11:59:59 PM   /b.xls           Due              1  answered   line one  line two\n");
}

TEST(HistoryTable, NoEntriesGiveTheHeadingsAlone) {
  // With no rows the headings alone set the widths, so they stand two blanks apart.
  EXPECT_EQ(HistoryTable({}), "Time  Workbook  Sheet  Recipients  State  Reply\n");
}

TEST(HistorySince, TheProductsDateFormAndTheIsoFormAreRead) {
  struct Case {
    const char* text;
    std::optional<LocalDateTime> at;
  };
  // The ISO form needs its full width, so "2026-12-1" is refused while "12/1/2026" is read. The
  // day must exist in the calendar, which rules out February 30, and a time without a date gives
  // no starting point.
  const Case cases[] = {
      {"12/1/2026", LocalDateTime{2026, 12, 1, 0, 0, 0}},
      {"12/01/2026 1:30 PM", LocalDateTime{2026, 12, 1, 13, 30, 0}},
      {" 2026-12-01 ", LocalDateTime{2026, 12, 1, 0, 0, 0}},
      {"2026-12-01 08:15", LocalDateTime{2026, 12, 1, 8, 15, 0}},
      {"2026-12-01T08:15:30", LocalDateTime{2026, 12, 1, 8, 15, 30}},
      {"2026-02-30", std::nullopt},
      {"2026-12-1", std::nullopt},
      {"2026-12-01 25:00", std::nullopt},
      {"-202-12-01", std::nullopt},
      {"13:00", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseHistorySince(c.text), c.at);
  }
}

TEST(JournalTime, TextOrderIsTimeOrderAndReadsBack) {
  const LocalDateTime a{2026, 9, 30, 23, 59, 59};
  const LocalDateTime b{2026, 10, 1, 0, 0, 0};
  EXPECT_EQ(JournalTimeText(a), "2026-09-30 23:59:59");
  // The zero padding makes this hold. Without it "2026-9-30" would sort after "2026-10-1", because
  // the character 9 is greater than 1.
  EXPECT_LT(JournalTimeText(a), JournalTimeText(b));
  EXPECT_EQ(ParseJournalTime(JournalTimeText(b)), b);
  // Reading back takes the full form only; a date without its time is refused.
  EXPECT_EQ(ParseJournalTime("2026-10-01"), std::nullopt);
}

TEST(JournalState, NamesRoundTrip) {
  for (auto s : {SubmissionState::Posting, SubmissionState::Answered, SubmissionState::NoAnswer}) {
    EXPECT_EQ(SubmissionStateFromName(SubmissionStateName(s)), s);
  }
  EXPECT_EQ(SubmissionStateName(SubmissionState::NoAnswer), "no answer");
  // Names are matched exactly, capitals included, since the stored form is "answered".
  EXPECT_EQ(SubmissionStateFromName("Answered"), std::nullopt);
}

}  // namespace
}  // namespace vlrs::testing
