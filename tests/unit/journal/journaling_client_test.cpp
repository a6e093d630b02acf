// The journal in front of the transport: what it asks before a submission, what it forwards, what it
// writes, and how it fails.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "base/runtime_error.h"
#include "journal_fixture.h"

namespace vlrs::testing {
namespace {

using ui::Answer;

constexpr std::string_view kThreeNumbers = "9800000001,9800000002,9800000003";

class JournalingClientTest : public JournalFixture {};

TEST_P(JournalingClientTest, AnEmptyAnswerMakesTheSameSendAskNoSendsNothingYesSends) {
  // An empty reply counts as no answer. The queue holds just this one, so later posts get the
  // gateway's default "000".
  gateway->replies = {""};
  EXPECT_EQ(send(kThreeNumbers), "");
  EXPECT_TRUE(questions().empty());
  clock->advanceSeconds(15 * 60);

  // The answer is queued before the send because the headless dialog takes it while send is
  // running.
  ui->queueAnswer(Answer::No);
  EXPECT_EQ(send(kThreeNumbers), kNotSentAgainReply);
  const auto asked = questions();
  ASSERT_EQ(asked.size(), 1u);
  const auto& q = asked.back();
  EXPECT_EQ(q.text,
            "3 mobile numbers of this submission were already submitted on 12/18/2026 10:02:00 AM, and no "
            "answer came back from the gateway.\r\n"
            "Those messages may already have been delivered.\r\n\r\n"
            "Do you want to send to these numbers again?");
  EXPECT_EQ(q.title, "DOZ_Izazureduru");
  EXPECT_EQ(q.icon, ui::Icon::Information);
  EXPECT_EQ(gateway->posts.size(), 1u) << "No must send nothing";

  ui->queueAnswer(Answer::Yes);
  EXPECT_EQ(send(kThreeNumbers), "000");
  EXPECT_EQ(questions().size(), 2u);
  ASSERT_EQ(gateway->posts.size(), 2u);
  // 13 is the length of "mobilenumber=", so the comparison covers the first field of the body with
  // its complete value.
  EXPECT_EQ(gateway->posts[1].body.substr(0, 13 + kThreeNumbers.size()),
            "mobilenumber=" + std::string(kThreeNumbers));

  // Three sends leave two rows, newest first. The confirmed send gets a row of its own at 10:17,
  // and the first row keeps its missing answer; a later success does not settle it.
  const auto history = journal().history(std::nullopt);
  ASSERT_EQ(history.size(), 2u) << "the refused send is no submission";
  EXPECT_EQ(history[0].state, SubmissionState::Answered);
  EXPECT_EQ(history[0].reply, "000");
  EXPECT_EQ(history[0].time, AddSeconds(kNow, 15 * 60));
  EXPECT_EQ(history[1].state, SubmissionState::NoAnswer);
  EXPECT_EQ(history[1].reply, "");
}

TEST_P(JournalingClientTest, TheQuestionCountsOnlyTheSharedNumbersEachOnce) {
  gateway->replies = {""};
  send(kThreeNumbers);
  ui->queueAnswer(Answer::No);
  // The last four digits decide here: 0003 appears twice but counts once, 0001 is shared as well,
  // and 0004 is new, which makes 2.
  send("9800000003,9800000004,9800000003,9800000001");
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_TRUE(questions()[0].text.starts_with("2 mobile numbers of this submission were already"))
      << questions()[0].text;

  ui->queueAnswer(Answer::No);
  // The refused send above left no row, so the question still names the first submission only. One
  // shared number switches the whole text to the singular, its last sentence included.
  send("9800000005,9800000002");
  ASSERT_EQ(questions().size(), 2u);
  EXPECT_TRUE(questions()[1].text.starts_with(
      "1 mobile number of this submission was already submitted on 12/18/2026 10:02:00 AM,"))
      << questions()[1].text;
  EXPECT_TRUE(questions()[1].text.ends_with("Do you want to send to this number again?"));
}

TEST_P(JournalingClientTest, EveryUnansweredSubmissionIsNamedWithItsTime) {
  // Both posts that get through stay unanswered. The second shares just 9800000001 with the first,
  // so its question speaks of one number and one time.
  gateway->replies = {"", ""};
  send("9800000001");
  clock->advanceSeconds(3600);
  ui->queueAnswer(Answer::Yes);
  send("9800000001,9800000002");
  clock->advanceSeconds(60);
  ui->queueAnswer(Answer::No);
  // Now both rows are open. Together they cover the two numbers, with 9800000001 counted once
  // although it is in both, and their times are named oldest first.
  send("9800000001,9800000002");
  const auto asked = questions();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(
      asked[0].text.starts_with("1 mobile number of this submission was already submitted on "
                                "12/18/2026 10:02:00 AM, and no answer"))
      << asked[0].text;
  EXPECT_TRUE(asked[1].text.starts_with(
      "2 mobile numbers of this submission were already submitted on 12/18/2026 10:02:00 AM and "
      "12/18/2026 11:02:00 AM, and no answer"))
      << asked[1].text;
  EXPECT_EQ(gateway->posts.size(), 2u);
}

TEST_P(JournalingClientTest, DifferentNumbersSendWithoutAQuestion) {
  gateway->replies = {""};
  // The next send has one new number, one that extends 9800000001 by a digit and one that is its
  // tail. Numbers must be compared item by item, as a search in the joined text would find the
  // last two.
  send(kThreeNumbers);
  // A number that merely contains an earlier one is another number.
  EXPECT_EQ(send("9800000004,98000000011,800000001"), "000");
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(gateway->posts.size(), 2u);
}

TEST_P(JournalingClientTest, OnlyTheLastTwentyFourHoursCount) {
  struct Case {
    long long after;
    bool asks;
  };
  // 86400 seconds are 24 hours. The limit itself still counts, so a row exactly that old asks and
  // one second more does not.
  for (const Case c : {Case{86399, true}, Case{86400, true}, Case{86401, false}, Case{200000, false}}) {
    SCOPED_TRACE(c.after);
    // Each case has its own number, such as 9811086399 for the first. The clock goes back to the
    // same start each time, so with a shared number the unanswered rows of earlier cases could
    // raise the question.
    const std::string number = std::to_string(9811000000 + c.after);
    clock->set(kNow);
    gateway->replies = {""};
    send(number);
    clock->advanceSeconds(c.after);
    ui->clearBoxes();
    // Queued in all cases to keep the loop uniform; where no question comes, it is not used.
    ui->queueAnswer(Answer::Yes);
    send(number);
    EXPECT_EQ(questions().size(), c.asks ? 1u : 0u);
  }
}

TEST_P(JournalingClientTest, AnsweredSubmissionsDoNotAsk) {
  // Any answer at all tells what the gateway did, even a refusal or a reply cut short.
  for (const std::string reply : {"000", "<ERROR>", "001", "0110", "00"}) {
    SCOPED_TRACE(reply);
    // Only the first send gets the scripted reply; the second finds the queue empty and receives
    // "000". Both rows are then answered, so the next round can reuse the same numbers.
    gateway->replies = {reply};
    send(kThreeNumbers);
    EXPECT_EQ(send(kThreeNumbers), "000");
    EXPECT_TRUE(questions().empty());
  }
}

TEST_P(JournalingClientTest, ASubmissionLeftPostingAsks) {
  // A process that ended between the journal write and the reply leaves its row "posting".
  journal().recordPosting({kNow,
                           "/data/customers.xlsx",
                           "Sheet1",
                           std::string(kPageSendBulk),
                           2,
                           SubmissionNumberList::OfField("9800000001,9800000002"),
                           {"mobilenumber=9800000001,9800000002&passwd=", ""}});
  // The row above was written straight into the journal with no outcome recorded, and it must
  // count just like one whose reply came back empty.
  clock->advanceSeconds(60);
  ui->queueAnswer(Answer::No);
  EXPECT_EQ(send(kThreeNumbers), kNotSentAgainReply);
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_TRUE(
      questions()[0].text.starts_with("2 mobile numbers of this submission were already submitted on "
                                      "12/18/2026 10:02:00 AM"));
  // The earlier row came from the journal and not from a post, so after the No the gateway has
  // seen nothing at all.
  EXPECT_TRUE(gateway->posts.empty());
}

TEST_P(JournalingClientTest, EveryBulkPageIsJournaledOtherRequestsPassStraightThrough) {
  for (const std::string_view page :
       {kPageSendBulk, kPageSendBulkLarge, kPageSchedule, kPageScheduleDynamic, kPageScheduleLarge}) {
    SCOPED_TRACE(page);
    clock->advanceSeconds(1);
    gateway->replies = {""};
    send(kThreeNumbers, page);
    ui->queueAnswer(Answer::No);
    // The first send on this page stays unanswered and the repeat is refused, so exactly one
    // question appears and one row is added for each page.
    send(kThreeNumbers, page);
    EXPECT_EQ(questions().size(), 1u);
    ui->clearBoxes();
    // The newest row is at the front, so this reads the page just used.
    EXPECT_EQ(journal().history(std::nullopt).front().page, page);
    clock->advanceSeconds(2 * 86400);  // out of the window for the next page
  }
  const std::size_t rows = journal().history(std::nullopt).size();
  // Neither empty reply may leave an open row. The second request even carries a mobile number
  // field, so it is the page that decides what is journaled, not the fields in the body.
  gateway->replies = {"", ""};
  ctx.http().HttpPost(kPageLoginCheck, "user=alice&passwd=x");
  ctx.http().HttpPost(kPageEditDeleteScheduler, "mobilenumber=9800000001&user=alice&passwd=x");
  EXPECT_EQ(ctx.http().HttpGet("http://gw/SMS_Excel/Get_Modes.asp"), "modes");
  EXPECT_EQ(journal().history(std::nullopt).size(), rows);
  EXPECT_EQ(gateway->gets.size(), 1u);
}

TEST_P(JournalingClientTest, TheRowNamesTheWorkbookSheetPageAndRecipients) {
  gateway->replies = {"No Balance"};
  // The items are 9800000001, 98-0000, 9800000001 again, 9800000002 with blanks around it, and an
  // empty one after the last comma. That makes 4 recipients, and the odd spelling counts like the
  // others.
  send("9800000001,98-0000,9800000001, 9800000002 ,", kPageScheduleDynamic);
  const auto history = journal().history(std::nullopt);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].time, kNow);
  EXPECT_EQ(history[0].workbook, "/data/customers.xlsx");
  EXPECT_EQ(history[0].sheet, "Sheet1");
  EXPECT_EQ(history[0].page, kPageScheduleDynamic);
  EXPECT_EQ(history[0].recipients, 4u);  // repeats count, empty items do not
  EXPECT_EQ(history[0].state, SubmissionState::Answered);
  EXPECT_EQ(history[0].reply, "No Balance");
}

TEST_P(JournalingClientTest, AWorkbookNeverSavedIsNamedNoWorkbookLeavesTheFieldsEmpty) {
  // A cast to a reference throws if the application is of another type, so no null check is
  // needed.
  auto& app = dynamic_cast<MemoryApplication&>(ctx.app());
  // A workbook without a path is recorded under its name, so the row can still be recognised.
  const std::string unsaved = app.newWorkbook(1).name();
  send("9800000001");
  app.closeAll();
  send("9800000002");
  const auto history = journal().history(std::nullopt);
  ASSERT_EQ(history.size(), 2u);
  // The clock does not move between the two sends, so both rows have the same time. The one
  // recorded later still comes first, which puts the unsaved workbook at index 1.
  EXPECT_EQ(history[1].workbook, unsaved);
  EXPECT_EQ(history[1].sheet, "Sheet1");
  EXPECT_EQ(history[0].workbook, "");
  EXPECT_EQ(history[0].sheet, "");
}

TEST_P(JournalingClientTest, TheDecoratorItselfAsksNothing) {
  gateway->replies = {""};
  send(kThreeNumbers);
  // The question belongs to the engine (resendQuestion); a plain post is only recorded.
  EXPECT_EQ(ctx.http().HttpPost(kPageSendBulk, Body(kThreeNumbers)), "000");
  EXPECT_TRUE(questions().empty());
  EXPECT_EQ(gateway->posts.size(), 2u);
  EXPECT_TRUE(resendCheck->resendQuestion(kPageSendBulk, Body(kThreeNumbers)).has_value())
      << "the first send still has no answer";
  // The body is the same as above, but a login page is no submission, so the check does not look
  // at its numbers.
  EXPECT_FALSE(resendCheck->resendQuestion(kPageLoginCheck, Body(kThreeNumbers)).has_value());
}

TEST_P(JournalingClientTest, TheRowIsCommittedBeforeThePostAndUpdatedAfter) {
  std::vector<JournalEntry> seenDuringPost;
  // The callback runs inside the post, before a reply exists. With SQLite it reads through a
  // second connection, which sees only committed data, so a row left in an open transaction would
  // be missing here.
  gateway->onPost = [&] { seenDuringPost = journal().history(std::nullopt); };
  gateway->replies = {"000"};
  send(kThreeNumbers);
  ASSERT_EQ(seenDuringPost.size(), 1u);
  EXPECT_EQ(seenDuringPost[0].state, SubmissionState::Posting);
  EXPECT_EQ(journal().history(std::nullopt)[0].state, SubmissionState::Answered);
}

INSTANTIATE_TEST_SUITE_P(Journals, JournalingClientTest,
                         ::testing::Values(JournalKind::Memory, JournalKind::Sqlite), JournalKindName);

// ---- A journal that fails never stops a send.

class FailingJournalTest : public JournalFixture {};

TEST_P(FailingJournalTest, AJournalThatCannotBeOpenedIsReportedOnceAndSendsGoOn) {
  auto inner = std::make_unique<ScriptedGateway>();
  // SetUp's pointer belongs to the client that is about to be replaced, so it is set to the new
  // gateway. This must happen before inner is moved away.
  gateway = inner.get();
  int opens = 0;
  useClient(
      std::make_unique<JournalingHttpClient>(std::move(inner), ctx, [&]() -> std::unique_ptr<SendJournal> {
        ++opens;
        if (GetParam() == JournalKind::Memory) throw RuntimeError(75, "disk full");
        // The folder "missing" is not created, and SQLite creates a file but not its folder, so
        // opening fails.
        return std::make_unique<SqliteSendJournal>(dir.path() / "missing" / "journal.sqlite");
      }));
  gateway->replies = {"", ""};
  EXPECT_EQ(send(kThreeNumbers), "");
  EXPECT_EQ(send(kThreeNumbers), "");
  // The two empty replies before this would normally raise a question. Without a journal nothing
  // is remembered, so all three sends go through and the last one gets the default reply.
  EXPECT_EQ(send(kThreeNumbers), "000");
  EXPECT_EQ(gateway->posts.size(), 3u);
  EXPECT_TRUE(questions().empty());
  ASSERT_EQ(ui->boxes().size(), 1u);
  const auto& box = ui->boxes()[0];
  EXPECT_EQ(box.icon, ui::Icon::Information);
  EXPECT_EQ(box.title, "DOZ_Izazureduru");
  EXPECT_TRUE(box.text.starts_with("The send journal could not be opened (")) << box.text;
  EXPECT_TRUE(box.text.ends_with("). Sends go on without it.")) << box.text;
  // The error's description is set in brackets in the message. For memory it is the thrown text
  // and can be compared whole; for SQLite only the file's path is looked for, so that the user
  // learns which file is meant.
  if (GetParam() == JournalKind::Memory) {
    EXPECT_EQ(box.text, "The send journal could not be opened (disk full). Sends go on without it.");
  } else {
    EXPECT_NE(box.text.find((dir.path() / "missing" / "journal.sqlite").string()), std::string::npos)
        << box.text;
  }
  // A send first asks the resend check and then posts, yet the opener runs once per send and not
  // twice.
  EXPECT_EQ(opens, 3) << "each send tries again, silently";
}

TEST_P(FailingJournalTest, AJournalThatFailsLaterIsReportedOnceAndSendsGoOn) {
  // This send succeeds and leaves the journal open, so the failure below hits a journal already in
  // use.
  send(kThreeNumbers);
  if (GetParam() == JournalKind::Memory) {
    memory.failWith("attempt to write a readonly database");
  } else {
    // Another program empties the file under the open journal.
    sqlite3* other = nullptr;
    // A separate connection drops both tables, so the client's own connection stays valid but its
    // next statements find no tables.
    ASSERT_EQ(sqlite3_open(journalFile.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE submission_numbers; DROP TABLE submission;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
  gateway->replies = {"", ""};
  send(kThreeNumbers);
  send(kThreeNumbers);
  // The working send and the two after the failure make three. The empty replies raise no
  // question, because they could not be recorded.
  EXPECT_EQ(gateway->posts.size(), 3u);
  EXPECT_TRUE(questions().empty());
  // The text of the last box is added to help when the count is wrong. The check for an empty list
  // is needed because calling back() on one is undefined.
  ASSERT_EQ(ui->boxes().size(), 1u) << (ui->boxes().empty() ? "" : ui->boxes().back().text);
  EXPECT_TRUE(ui->boxes()[0].text.starts_with("The send journal could not be ")) << ui->boxes()[0].text;
  EXPECT_TRUE(ui->boxes()[0].text.ends_with("). Sends go on without it.")) << ui->boxes()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Journals, FailingJournalTest,
                         ::testing::Values(JournalKind::Memory, JournalKind::Sqlite), JournalKindName);

}  // namespace
}  // namespace vlrs::testing
