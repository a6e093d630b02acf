// The filtered send against a recording gateway: the request it builds and every way out of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formkit/frm_display.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "gateway/url_encode.h"
#include "preview/frm_preview_sms.h"
#include "submit/engine_texts.h"
#include "unit/submit/submit_fixture.h"

namespace vlrs::testing {
namespace {

// Follows the problem text in the message for a refused formula. It opens with the full stop
// because the problem texts end without one.
constexpr const char* kRefusalEnd = ".\r\nPlease correct it with the Filter button; nothing has been sent.";

// Rows 2 to 6: numbers in A, names in B, amounts in C.
class FilteredSendTest : public SubmitTest {
 protected:
  // The message names columns B and C, so a run takes the path for placeholders unless a test sets
  // a text without # signs. Row 2 is the first row and holds a number in C, which makes C a
  // whole-number field for the filter.
  FilteredSendTest() {
    customer(2, "Basket", 5);
    customer(3, "Bastion", 70);
    customer(4, "Tower", 12);
    customer(5, "bassoon", 9);
    customer(6, "Tent", 100);
    rows(2, 6);
    form->txtMsg.setText("Hi #B# pay #C#");
  }

  void customer(int row, const char* name, double amount) {
    const std::string r = std::to_string(row);
    number("A" + r, 9800000000 + row);
    text("B" + r, name);
    number("C" + r, amount);
  }

  // The answer has to be queued before the call, because the boxes come up while SendFilterSMS is
  // running. It goes to the first box that asks, normally the count question. Tests that expect no
  // question call SendFilterSMS directly.
  bool sendWith(const std::string& formula, ui::Answer countAnswer = ui::Answer::OK) {
    ui->queueAnswer(countAnswer);
    return static_cast<bool>(form->SendFilterSMS(formula));
  }
};

TEST_F(FilteredSendTest, OneRequestByteForByte) {
  // LIKE ignores letter case, so 'Bas%' keeps Basket, Bastion and also bassoon: rows 2, 3 and 5.
  EXPECT_TRUE(sendWith("#B# like 'Bas%'"));
  ASSERT_EQ(ui->boxes().size(), 2u);
  EXPECT_EQ(ui->boxes()[0].text, "3 records has been filtered. Do you want to SMS?");
  EXPECT_EQ(ui->boxes()[0].buttons, ui::Buttons::OKCancel);
  EXPECT_EQ(ui->boxes()[0].icon, ui::Icon::None);
  EXPECT_EQ(ui->boxes()[0].title, "DOZ_Izazureduru");
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageSendBulk);
  // Code 1 parts a column from its value, code 2 parts the fields of a record and code 7F parts
  // the records, with none after the last. The literals are split because a hex escape takes in
  // every hex digit that follows: "\x01Basket" in one piece would read the B and the a as part of
  // the number.
  const std::string cellData =
      "B\x01"
      "Basket\x02"
      "C\x01"
      "5\x7F"
      "B\x01"
      "Bastion\x02"
      "C\x01"
      "70\x7F"
      "B\x01"
      "bassoon\x02"
      "C\x01"
      "9";
  // The message travels with its placeholders unfilled (%23 is the # sign). The values go
  // separately in MMCellData, in the same record order as the numbers, so a change to one order
  // must be made to the other.
  EXPECT_EQ(request.body,
            "mobilenumber=9800000002,9800000003,9800000005"
            "&message=Hi+%23B%23+pay+%23C%23"
            "&MMCellData=" +
                UrlEncode(cellData) + "&user=alice&passwd=" + ExpectedPasswd() +
                "&ver=1.0&SenderName=VuzaDOZ&IsConcatSMS=0&TOS=N"
                "&ResellerDomain=reseller%2Eexample%2Enet");
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  expectCleanEnd();
}

// Of the four options set here only flash reaches the request, as TOS=FLASH instead of N. The list
// of field names is the same as without options, so the other three add nothing.
TEST_F(FilteredSendTest, OnlyFlashAmongTheOptionsAndTheSenderAsWritten) {
  form->chkFlash.setValue(1);
  form->Check_DR.setValue(1);
  form->Check_Priority.setValue(1);
  form->Chk_notifyme.setValue(1);
  form->Combo_SenderID.setText("Alpha");
  // Compared as numbers this keeps 70 and 100. Compared as text, "100" would sort before "50" and
  // row 6 would be lost.
  EXPECT_TRUE(sendWith("#C# > 50"));
  const std::string body = onlySend().body;
  EXPECT_EQ(FieldNames(body),
            (std::vector<std::string>{"mobilenumber", "message", "MMCellData", "user", "passwd", "ver",
                                      "SenderName", "IsConcatSMS", "TOS", "ResellerDomain"}));
  EXPECT_EQ(Field(body, "mobilenumber"), "9800000003,9800000006");
  EXPECT_EQ(Field(body, "TOS"), "FLASH");
  EXPECT_EQ(Field(body, "SenderName"), "Alpha");
}

// A schedule changes the wording of the question and the page posted to, and adds two fields at
// the very end of the body. The result box still speaks of messages sent.
TEST_F(FilteredSendTest, FixedScheduleAsksToSetTheScheduler) {
  form->chkSetScheduler.setValue(1);
  form->txt_SchedulerName.setText("Monthly dues");
  form->ScheduleMinutes = "45";
  EXPECT_TRUE(sendWith("#B# = 'tower'"));
  EXPECT_EQ(ui->boxes()[0].text, "1 records has been filtered. Do you want to Set Scheduler?");
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageSchedule);
  const std::string tail = "&schedulerName=Monthly+dues&ScheduledAfterMinutes=45";
  EXPECT_EQ(request.body.substr(request.body.size() - tail.size()), tail);
  EXPECT_EQ(ui->lastBox().text, "1 SMS Messages Sent");
}

// The second scheduler tab is refused before the count question, so the OK queued by sendWith is
// not used and the refusal is the one box shown.
TEST_F(FilteredSendTest, APerRowScheduleIsRefused) {
  form->chkSetScheduler.setValue(1);
  form->TabStrip_Scheduler.select(1);
  EXPECT_FALSE(sendWith("#C# > 0"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(kOneMomentScheduleOnlyText)});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// A formula and the middle part of its message; the test adds the fixed start and kRefusalEnd
// around it.
struct RefusedCase {
  const char* formula;
  const char* problem;
};

TEST_F(FilteredSendTest, AFormulaTheFilterCannotUseIsRefusedAndNothingIsSent) {
  const RefusedCase cases[] = {
      {"#B# = Basket",
       "'Basket' is no value: write a text in single quotes ('Basket'), a date between # signs "
       "(#12/28/2009#) or "
       "a number"},
      {"#B# like '%ket'", "LIKE takes * or % only at the end or at both ends of its text, not as in '%ket'"},
      {"#B# = 'x' AND", "it ends where a condition should start"},
      {"(#C# > 5", "a '(' is not closed"},
      {"#C# > 'lots'",
       "#C# holds whole numbers (its first row holds a number), so 'lots' cannot be compared with it"},
      {"Name = 'x'", "'Name' is no field: name a column between # signs such as #B#"},
      {" ", "it holds no condition"},
  };
  for (const auto& c : cases) {
    // Each round compares the complete list of boxes with one text, so whatever the round before
    // left must be cleared first.
    ui->clearBoxes();
    ui->boxPointers.clear();
    EXPECT_FALSE(form->SendFilterSMS(c.formula)) << c.formula;
    EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string("The filter formula cannot be used: ") +
                                                   c.problem + kRefusalEnd})
        << c.formula;
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

// '%05%' is found in 9800000005 alone, and 'tent' matches Tent in row 6 without regard to case.
// Each half of the OR thus adds one number.
TEST_F(FilteredSendTest, FieldsOfTheRecordSetCanBeNamedToo) {
  // The mobile field is named by its column letters, placeholder fields by their names.
  EXPECT_TRUE(sendWith("[A] like '%05%' OR B = 'tent'"));
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000005,9800000006");
}

// The result is true although nothing was sent: a selection without records is an ordinary end of
// the run, like Cancel on the count question. False is kept for runs broken off by a refusal, an
// error or a cancel while the records are prepared.
TEST_F(FilteredSendTest, NothingSelected) {
  EXPECT_TRUE(form->SendFilterSMS("#C# > 1000"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{" 0 Records Selected !!!"});
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// Row 2 holds exactly 5 and fails the strict comparison, which leaves four records to ask about.
TEST_F(FilteredSendTest, CancelOnTheCountQuestionSendsNothing) {
  EXPECT_TRUE(sendWith("#C# > 5", ui::Answer::Cancel));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"4 records has been filtered. Do you want to SMS?"});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// The empty part between the two commas makes the whole list invalid; the run does not go on with
// rows 2 and 5.
TEST_F(FilteredSendTest, BadRowRangeText) {
  rowRanges("2,,5");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 5"));
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Invalid format in row range of rows");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
}

TEST_F(FilteredSendTest, NoMobileColumnIsRefused) {
  // List index -1 means that no entry is chosen, so the run has no column to take the numbers
  // from.
  form->cmbMobileNumbersCell.setListIndex(-1);
  EXPECT_FALSE(form->SendFilterSMS("#C# > 5"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Invalid format at first row"});
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
}

// A bad number in a listed row ends the whole run when the message has placeholders. Rows 2 and 3
// come before it and are good, yet they are not offered for sending either.
TEST_F(FilteredSendTest, AnInvalidListedNumberWithPlaceholdersEndsTheRun) {
  text("A4", "98-765");
  rowRanges("2-6");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 0"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Invalid mobile number in column of A4"});
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

TEST_F(FilteredSendTest, AnInvalidListedNumberWithoutPlaceholdersStopsTheWalk) {
  text("A4", "98-765");
  rowRanges("2-6");
  // The same cells and rows as in the test before; only the missing placeholders turn the end of
  // the run into an early stop that keeps what was collected.
  form->txtMsg.setText("Hello");
  EXPECT_TRUE(sendWith("#C# > 0"));
  // Rows 2 and 3 were collected; row 4 stopped the walk and is not among them.
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Invalid mobile number in column of A4",
                                                  "2 records has been filtered. Do you want to SMS?",
                                                  "2 SMS Messages Sent"}));
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000002,9800000003");
  // Without placeholders there are no cell values to fill in, so the field is empty.
  EXPECT_EQ(Field(onlySend().body, "MMCellData"), "");
  expectCleanEnd();
}

// With a start and an end row, unlike with listed rows, a bad or empty number just drops its own
// row and the walk goes on to row 6.
TEST_F(FilteredSendTest, StartEndRowsPassOverRowsWithoutANumber) {
  text("A2", "98-765");
  text("A4", "");
  EXPECT_TRUE(sendWith("#C# > 0"));
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000003,9800000005,9800000006");
}

// The leading space and the point are sent unchanged: the text counts as a number, and it is
// neither trimmed nor reformatted on its way into the request.
TEST_F(FilteredSendTest, NumbersTravelAsTheCellsHoldThem) {
  text("A3", " 98000.00003");
  EXPECT_TRUE(sendWith("#B# = 'Bastion'"));
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), " 98000.00003");
}

// The record stays in the set with an empty number field. The question therefore counts three
// records, while the request and the result box count the two that have a number.
TEST_F(FilteredSendTest, ARecordWhoseNumberDoesNotFitGoesToNobody) {
  text("A3", "9800000003           ");  // numeric, but 21 characters: the field holds 20
  EXPECT_TRUE(sendWith("#B# like 'bas%'"));
  EXPECT_EQ(ui->boxes()[0].text, "3 records has been filtered. Do you want to SMS?");
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000002,9800000005");
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");
}

TEST_F(FilteredSendTest, WithPlaceholdersACellThatCannotBeReadIsEmpty) {
  // The placeholder #1# names no column. With placeholders in the message that is no error, and
  // its value in MMCellData is simply empty: the text ends right after the code 1 that follows the
  // name.
  form->txtMsg.setText("Hi #B##1#");
  EXPECT_TRUE(sendWith("#B# = 'tower'"));
  EXPECT_EQ(Field(onlySend().body, "MMCellData"), UrlEncode("B\x01Tower\x02"
                                                            "1\x01"));
  // A formula column that is no column holds nothing, and nothing meets a condition on it.
  ui->clearBoxes();
  EXPECT_TRUE(form->SendFilterSMS("#1# > 5"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{" 0 Records Selected !!!"});
  expectCleanEnd();
}

// The formula that selected no records in the test before raises an error here, because a message
// without placeholders takes the other path through the send.
TEST_F(FilteredSendTest, WithoutPlaceholdersARunTimeErrorIsReported) {
  form->txtMsg.setText("Hello");
  EXPECT_FALSE(form->SendFilterSMS("#1# > 5"));
  ASSERT_EQ(ui->boxes().size(), 1u);
  // A search backwards from position 0 can match only at the start, so this checks how the message
  // begins and leaves its end open.
  EXPECT_EQ(ui->lastBox().text.rfind("Method 'Range' of object '_Worksheet' failed", 0), 0u)
      << ui->lastBox().text;
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();

  ui->clearBoxes();
  form->txtStartRow.setText("abc");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 5"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"Type mismatch"});
  expectCleanEnd();
}

// Every row is too long, the first with "Basket " and 160 x making 167 characters, but the
// question comes once, for row 2, and its answer holds for the rest.
TEST_F(FilteredSendTest, LongMessageIsAskedOnceAndSetsTheConcatFlag) {
  form->txtMsg.setText("#B# " + std::string(160, 'x'));
  // Answers are used in the order they are queued: this OK is for the length question, and the one
  // sendWith adds is for the count question.
  ui->queueAnswer(ui::Answer::OK);
  EXPECT_TRUE(sendWith("#C# > 0"));
  EXPECT_EQ(boxTexts(),
            (std::vector<std::string>{
                "SMS message contains more than 160 characters for the row(2).\r\nWould you like to "
                "send more than 160 characters.",
                "5 records has been filtered. Do you want to SMS?", "5 SMS Messages Sent"}));
  EXPECT_EQ(Field(onlySend().body, "IsConcatSMS"), "1");
}

// The Cancel passed to sendWith meets the length question, which comes first. It breaks the run
// off with false, while a Cancel on the count question gives true.
TEST_F(FilteredSendTest, LongMessageCancelledSendsNothing) {
  form->txtMsg.setText("#B# " + std::string(160, 'x'));
  EXPECT_FALSE(sendWith("#C# > 0", ui::Answer::Cancel));
  EXPECT_EQ(ui->boxes().size(), 1u);
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

TEST_F(FilteredSendTest, EmptyMessageEndsTheRun) {
  // The message consists of B3 alone, so blanks there leave nothing to send. Row 3 ends the run
  // for all rows, including row 2, which was already in order.
  text("B3", "   ");
  form->txtMsg.setText("#B#");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 0"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"SMS message is empty for the row(3)"});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// Neither character has a byte in Windows-1252. The send names the character and its row and
// refuses, rather than sending a substitute.
TEST_F(FilteredSendTest, TextTheGatewayCannotCarryIsRefused) {
  text("B4", "Tower \xE4\xB8\xAD");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 0"));
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{
                "SMS message contains a character that cannot be sent (U+4E2D '\xE4\xB8\xAD') for the "
                "row(4)."});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();

  ui->clearBoxes();
  // The cell is put right first, which leaves the sender ID as the one text with such a character.
  text("B4", "Tower");
  form->Combo_SenderID.setText("\xCE\xA9mega");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 0"));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{
                            "Sender ID contains a character that cannot be sent (U+03A9 '\xCE\xA9')."});
}

TEST_F(FilteredSendTest, PreviewShowsTheSelectedRecords) {
  form->ChkPreview.setValue(1);
  std::vector<std::string> messages, numbers;
  // The handler runs while the preview is open and copies the lists at that moment. The cast is
  // not checked at run time, so the form name must belong to frmPreviewSMS.
  ui->onModal("frmPreviewSMS", [&](ui::Form& f) {
    messages = ctx.state.PreviewMessages;
    numbers = ctx.state.PreviewNumbers;
    static_cast<frmPreviewSMS&>(f).cmdContinueSMS_Click();
  });
  EXPECT_TRUE(sendWith("#C# >= 70"));
  // Entry 0 of both lists is an empty filler and the records start at 1, so message and number of
  // a record share an index.
  EXPECT_EQ(messages, (std::vector<std::string>{"", "Hi Bastion pay 70", "Hi Tent pay 100"}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"", "9800000003", "9800000006"}));
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");
  expectCleanEnd();
}

// Leaving the preview with Cancel gives true and shows no result box, as when the count question
// is cancelled.
TEST_F(FilteredSendTest, PreviewCancelledSendsNothing) {
  form->ChkPreview.setValue(1);
  ui->onModal("frmPreviewSMS", [](ui::Form& f) { static_cast<frmPreviewSMS&>(f).cmdCancel_Click(); });
  EXPECT_TRUE(sendWith("#C# >= 70"));
  EXPECT_TRUE(http->sends().empty());
  EXPECT_EQ(ui->boxes().size(), 1u);
  expectCleanEnd();
}

// What the gateway replies and the text the user then sees.
struct AnswerCase {
  const char* reply;
  std::string shown;
};

TEST_F(FilteredSendTest, TheAnswerIsShownInOneBox) {
  // The result is true for each of these, even when the gateway refuses: it tells that the run
  // reached its end, not that messages went out. A reply that is no known code is shown word for
  // word.
  const AnswerCase cases[] = {
      {"000", "2 SMS Messages Sent"},
      // No answer at all gets the row-wise send's notice.
      {"", std::string(kSendFailureNotice)},
      {"001", "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
      {"003", "Invalid Password"},
      {"<ERROR>", "Error occured while sending SMS messages"},
      {"Invalid SenderID!!!", "Invalid SenderID!!!"},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    http->replies.push_back(c.reply);
    EXPECT_TRUE(sendWith("#C# >= 70"));
    ASSERT_EQ(ui->boxes().size(), 2u);
    EXPECT_EQ(ui->lastBox().text, c.shown);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    expectCleanEnd();
  }
}

// The check comes before the filter is used: no count question was prepared for here, and the send
// stops with false once the login form has been shown.
TEST_F(FilteredSendTest, NotLoggedInShowsTheLoginAndStops) {
  ctx.state.IsLoggedIn = false;
  EXPECT_FALSE(form->SendFilterSMS("#C# > 0"));
  EXPECT_EQ(ui->modalForms(), std::vector<std::string>{"frmLogin"});
  EXPECT_TRUE(http->sends().empty());
}

TEST_F(FilteredSendTest, OnlyACancelOfThisRunCounts) {
  // The send must clear this flag when it starts, or a cancel from an earlier run would stop it at
  // once.
  ctx.state.CancelRequested = true;  // left by an earlier row-wise run
  EXPECT_TRUE(sendWith("#C# >= 70"));
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");

  ui->clearBoxes();
  // The hook presses Cancel once the progress form shows record 4, which is in the middle of rows
  // 2 to 6. Any other moment is passed over, including the time when the form is not loaded.
  ui->setPumpHook([this] {
    if (!ctx.isFormLoaded<frmDisplay>()) return;
    frmDisplay& d = ctx.form<frmDisplay>();
    if (d.Label1.caption() == "Please wait - Processing Record No. 4") d.Cancel_Process_Click();
  });
  EXPECT_FALSE(form->SendFilterSMS("#C# >= 70"));
  EXPECT_TRUE(ui->boxes().empty());
  // The one request is that of the first run; the cancelled run added none and showed no box.
  EXPECT_EQ(http->sends().size(), 1u);
  expectCleanEnd();
}

// The answer replaces the formula that was set before.
TEST_F(FilteredSendTest, FilterButtonAsksForTheFormula) {
  form->FilterFormula = "#B# like 'Bas%'";
  ui->queueInput(std::string("#C# > 5"));
  form->cmdFilter_Click();
  EXPECT_EQ(form->FilterFormula, "#C# > 5");
  ASSERT_EQ(ui->inputPrompts().size(), 1u);
  EXPECT_EQ(
      ui->inputPrompts()[0],
      "Enter Filter Formula.\n \nEx: #B# like 'Bas%' \n(All the specified rows of column B which starts with "
      "Bas will receive SMS.)\n\nNote: Date Format is 'MM/DD/YYYY' Ex:-#B#>'12/28/2009'");
  // Cancel gives no answer and so removes the filter.
  ui->queueInput(std::nullopt);
  form->cmdFilter_Click();
  EXPECT_EQ(form->FilterFormula, "");
}

// The ordinary Send button gives way to the filtered send as long as FilterFormula holds a text.
TEST_F(FilteredSendTest, SendRunsTheFilteredSendWhileAFormulaIsSet) {
  form->FilterFormula = "#C# >= 70";
  ui->queueAnswer(ui::Answer::OK);
  form->cmdSend_Click();
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"2 records has been filtered. Do you want to SMS?",
                                                  "2 SMS Messages Sent"}));
}

// A placeholder or filter column cell that holds a formula never calculated stops the run before
// the count question and any post.
TEST_F(FilteredSendTest, AnUncalculatedFormulaStopsTheRunBeforeAnythingIsPosted) {
  // Column C is both a placeholder and the filter column. Rows 2 and 3 can be read, but they are
  // not sent on their own.
  sheet->setFormula(At("C4"), "=C3*2");
  EXPECT_FALSE(form->SendFilterSMS("#C# > 1"));
  ASSERT_EQ(boxTexts(), std::vector<std::string>{UncalculatedFormulaText(At("C4"))});
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_TRUE(http->sends().empty());
}

}  // namespace
}  // namespace vlrs::testing
