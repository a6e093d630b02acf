// The do-not-send list: which spellings are one number, what the list accepts, and how it is kept in
// the journal's file, old journals included.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "gateway/do_not_send_list.h"
#include "gateway/send_journal.h"
#include "platform/sqlite_do_not_send_list.h"
#include "platform/sqlite_send_journal.h"
#include "support/temp_dir.h"

namespace vlrs::testing {
namespace {

const LocalDateTime kAdded{2026, 12, 20, 8, 15, 0};

// Two spellings match when their digits are equal after outer blanks and one leading "+" or "00"
// are set aside. The comparison covers the whole number, so a longer number that contains the
// listed one must not match.
TEST(DoNotSendMatch, OnlyTheSameNumberInAnotherSpellingMatches) {
  struct Case {
    const char* listed;
    const char* number;
    bool same;
  };
  const Case cases[] = {
      {"447700900101", "447700900101", true},     // equal
      {"+447700900101", "447700900101", true},    // "+" on the list
      {"447700900101", "+447700900101", true},    // "+" in the row
      {"00447700900101", "447700900101", true},   // "00" on the list
      {"447700900101", "00447700900101", true},   // "00" in the row
      {"+447700900101", "00447700900101", true},  // one with each
      {"447700900101", " 447700900101 ", true},   // blanks around a cell's text
      {"447700900101", "4477009001012", false},   // longer, containing the listed one
      {"447700900101", "1447700900101", false},   // longer at the front
      {"447700900101", "44770090010", false},     // shorter
      {"447700900101", "7700900101", false},      // the national part alone
      {"07700900101", "7700900101", false},       // one leading zero is part of the number
      {"07700900101", "007700900101", false},     // "00" is a prefix, "0" stays
      {"447700900101", "447700900102", false},    // another number
      {"447700900101", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listed) + " / " + c.number);
    EXPECT_EQ(IsSameListedNumber(c.listed, c.number), c.same);
    // The match must not depend on which side is the list, so each pair is also tried the other
    // way round.
    EXPECT_EQ(IsSameListedNumber(c.number, c.listed), c.same);
  }
}

// Cleaning drops dashes, dots and outer white space but keeps the prefix as typed:
// "+44-7700.900101" becomes "+447700900101". A blank between digits, a letter, a second plus or a
// prefix without digits makes the whole entry nullopt, so nothing is guessed from a partly
// readable number.
TEST(DoNotSendNumber, KeepsNumbersAsTheEnginesCleanThemAndRefusesTheRest) {
  struct Case {
    const char* typed;
    std::optional<std::string> kept;
  };
  const Case cases[] = {
      {"447700900101", "447700900101"},
      {"+44-7700.900101", "+447700900101"},
      {" 00447700900101\r", "00447700900101"},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"00", std::nullopt},
      {"44 7700 900101", std::nullopt},
      {"4477e5", std::nullopt},
      {"++447700900101", std::nullopt},
      {"Mobile", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(DoNotSendNumber(c.typed), c.kept);
  }
}

TEST(DoNotSendTable, OneTabSeparatedLinePerEntry) {
  const std::vector<DoNotSendEntry> entries = {{"+447700900101", kAdded, "replied STOP"},
                                               {"447700900102", kAdded, "line\r\nbreak"}};
  // A note may hold line breaks, but an entry must stay on one line. CR and LF each become one
  // blank, which is why "line" and "break" are two blanks apart.
  EXPECT_EQ(DoNotSendTable(entries),
            "+447700900101\t2026-12-20 08:15:00\treplied STOP\n"
            "447700900102\t2026-12-20 08:15:00\tline  break\n");
}

// The same behaviour from the list in memory and the list in the journal's file.
class DoNotSendStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The parameter is a const char*, so it is wrapped in a std::string to compare the characters
    // and not the pointers.
    if (std::string(GetParam()) == "sqlite") {
      list = std::make_unique<SqliteDoNotSendList>(file());
    } else {
      list = std::make_unique<MemoryDoNotSendList>();
    }
  }
  std::filesystem::path file() const { return dir.path() / "journal.sqlite"; }

  // Members are destroyed in reverse order, so the list lets go of its file before the folder
  // object goes. Keep dir declared first.
  TempDir dir;
  std::unique_ptr<DoNotSendList> list;
};

TEST_P(DoNotSendStoreTest, EveryNumberIsListedOnceHoweverSpelt) {
  const auto first = list->add({"+447700900101", "447700900102"}, "replied STOP", kAdded);
  EXPECT_EQ(first.added, 2u);
  EXPECT_EQ(first.alreadyThere, 0u);
  // Two of these are already listed, the first of them under another spelling. 447700900103 is
  // new, and its "+" form then matches the entry just added in the same call, which makes 1 added
  // and 3 already there.
  const auto again = list->add({"00447700900101", "447700900102", "447700900103", "+447700900103"}, "",
                               AddSeconds(kAdded, 60));
  EXPECT_EQ(again.added, 1u);
  EXPECT_EQ(again.alreadyThere, 3u);

  // Entries come back in the order they were added. A repeated add changes nothing on the existing
  // entry: the first spelling, time and note stay, even though the second call passed an empty
  // note and a later time.
  const auto entries = list->entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].number, "+447700900101");
  EXPECT_EQ(entries[0].added, kAdded);
  EXPECT_EQ(entries[0].note, "replied STOP");
  EXPECT_EQ(entries[2].number, "447700900103");
  EXPECT_EQ(entries[2].added, AddSeconds(kAdded, 60));
  EXPECT_EQ(entries[2].note, "");
  // Keys are the digits without "+" or "00", the form in which spellings can be compared. They are
  // sorted here so that the test does not depend on the order a store returns them in.
  auto keys = list->keys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"447700900101", "447700900102", "447700900103"}));
}

TEST_P(DoNotSendStoreTest, RemovingTakesAnySpellingAndCountsWhatWent) {
  list->add({"+447700900101", "447700900102"}, "", kAdded);
  // Only entries that really went are counted: the "00" form finds the number listed with "+", and
  // 447700900199 is not on the list, so the result is 1. Repeating the removal gives 0 and is no
  // error.
  EXPECT_EQ(list->remove({"00447700900101", "447700900199"}), 1u);
  EXPECT_EQ(list->remove({"00447700900101"}), 0u);
  ASSERT_EQ(list->entries().size(), 1u);
  EXPECT_EQ(list->entries()[0].number, "447700900102");
}

TEST_P(DoNotSendStoreTest, NotesAreDataNeverStatements) {
  // The quote would close a string literal if the note were pasted into the SQL text, and the rest
  // would drop the table. The note has to come back unchanged, character for character.
  const std::string note = "x'); DROP TABLE do_not_send; --";
  list->add({"447700900101"}, note, kAdded);
  EXPECT_EQ(list->entries().at(0).note, note);
}

INSTANTIATE_TEST_SUITE_P(Stores, DoNotSendStoreTest, ::testing::Values("memory", "sqlite"));

class DoNotSendFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / "journal.sqlite"; }
  // A journal written by the add-in before the list existed: two submissions, one still unanswered.
  void copyOldJournal() const {
    // copy_file throws when the target exists, so a caller that copies a second time must remove
    // the old file first.
    std::filesystem::copy_file(std::filesystem::path(VLRS_TEST_DATA_DIR) / "files/journal-v1.sqlite", file());
  }
  TempDir dir;
};

TEST_F(DoNotSendFileTest, AnOldJournalIsUpgradedInPlaceAndKeepsItsSubmissions) {
  // Each opener builds its object and destroys it again before it returns, so the upgrade is
  // finished and the file closed when the checks open it. Either class may be the first to meet an
  // old file, so each must be able to upgrade it alone.
  const std::vector<std::function<void()>> openers = {
      [this] { SqliteSendJournal journal(file()); },
      [this] { SqliteDoNotSendList list(file()); },
  };
  for (std::size_t i = 0; i < openers.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "opened as the journal" : "opened as the list");
    std::filesystem::remove(file());
    copyOldJournal();
    openers[i]();

    SqliteSendJournal journal(file());
    const auto history = journal.history(std::nullopt);
    ASSERT_EQ(history.size(), 2u);
    // History lists the newest submission first, so the one still waiting for its reply is at
    // index 0 and the answered one at index 1.
    EXPECT_EQ(history[0].state, SubmissionState::Posting);
    EXPECT_EQ(history[1].state, SubmissionState::Answered);
    EXPECT_EQ(history[1].reply, "000");
    EXPECT_EQ(history[1].workbook, "/home/ann/dues.xlsx");
    EXPECT_EQ(history[1].recipients, 2u);
    // Two numbers are asked for, but only one of them belongs to the submission without an answer,
    // so one is shared. This shows that the old rows can still be searched by number after the
    // upgrade.
    const auto overlap =
        journal.findUnanswered({"447700900103", "447700900101"}, LocalDateTime{2026, 12, 18});
    EXPECT_EQ(overlap.sharedNumbers, 1u);

    SqliteDoNotSendList list(file());
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(list.add({"447700900101"}, "", kAdded).added, 1u);
    // Submissions go on being journalled beside the list.
    SubmissionRecord r;
    // The old file held two submissions, so this one makes three.
    r.time = kAdded;
    r.numbers = SubmissionNumberList::OfField("447700900104");
    r.recipients = 1;
    journal.recordPosting(r);
    EXPECT_EQ(journal.history(std::nullopt).size(), 3u);
  }
}

TEST_F(DoNotSendFileTest, TheListAndTheJournalShareOneFile) {
  SqliteSendJournal journal(file());
  SqliteDoNotSendList list(file());
  list.add({"447700900101"}, "complaint", kAdded);
  // The third object opens the file while the first two are still open, so it sees the entry only
  // if the add has reached the file.
  SqliteDoNotSendList again(file());
  ASSERT_EQ(again.entries().size(), 1u);
  EXPECT_EQ(again.entries()[0].note, "complaint");
}

TEST_F(DoNotSendFileTest, AFileFromANewerVersionIsRefused) {
  { SqliteDoNotSendList list(file()); }
  // The list in the block above has created the file and closed it again. Its user_version, an
  // integer that SQLite keeps in the file header for the application, is then raised through a
  // plain connection.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 4", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  try {
    SqliteDoNotSendList list(file());
    // Reached only if the constructor did not throw. FAIL records the failure and returns from the
    // test, so the handler below sees only errors from opening.
    FAIL() << "opened";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("newer version"), std::string::npos) << e.description();
    EXPECT_NE(e.description().find(file().string()), std::string::npos) << e.description();
  }
}

}  // namespace
}  // namespace vlrs::testing
