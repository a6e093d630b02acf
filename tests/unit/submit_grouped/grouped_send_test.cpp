// The grouped send behind "Advance Options", against a recording gateway: the request it builds and
// every way out of a run.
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

// Rows 2 to 5: numbers in A, clients in B, items in C, amounts in D. X has rows 2 and 3, Y row 4
// (without an amount), X again row 5.
class GroupedSendTest : public SubmitTest {
 protected:
  // Turns on the grouped send by column B. txtMsg is filled once for each row, while header and
  // footer come once for each group.
  GroupedSendTest() {
    customer(2, 9800000002, "X", "apples", 5);
    customer(3, 9800000003, "X", "pears", 7);
    customer(4, 9800000004, "Y", "plums", std::nullopt);
    customer(5, 9800000005, "X", "figs", 2);
    form->chkAdvance.setValue(1);
    form->cmbColumnWise.setText("B");
    rows(2, 5);
    form->txtMsg.setText("#C# costs #D#");
    form->txt_header.setText("Dear #B#");
    form->txt_footer.setText("Thanks");
  }

  void customer(int row, double mobile, const char* client, const char* item, std::optional<double> amount) {
    const std::string r = std::to_string(row);
    number("A" + r, mobile);
    text("B" + r, client);
    text("C" + r, item);
    if (amount) number("D" + r, *amount);
  }

  // A group is a run of neighbouring rows with the same client, not everything with that client:
  // row 5 is X again, but Y in row 4 stands between, so X gets two messages. Row 4 has no amount,
  // and its line ends at "plums" with " costs " dropped too.
  static constexpr const char* kX1 = "Dear X\r\napples costs 5\r\npears costs 7\r\nThanks";
  static constexpr const char* kY = "Dear Y\r\nplums\r\nThanks";
  static constexpr const char* kX2 = "Dear X\r\nfigs costs 2\r\nThanks";
};

TEST_F(GroupedSendTest, OneRequestByteForByte) {
  EXPECT_TRUE(send());
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageSendBulk);
  // Each group's finished message travels as the value of a column named A, and the common
  // template is just #A#. Records are built as in the row-wise send, with byte 1 after the name
  // and DEL between records, but here the whole string goes through UrlEncode, separators
  // included.
  const std::string cellData = std::string("A\x01") + kX1 + "\x7F" + "A\x01" + kY + "\x7F" + "A\x01" + kX2;
  // A group takes the number of its first row, so 9800000003 from row 3 is not sent. A line feed
  // follows each number, before the comma.
  EXPECT_EQ(request.body,
            "mobilenumber=9800000002\n,9800000004\n,9800000005\n"
            "&message=%23A%23"
            "&MMCellData=" +
                UrlEncode(cellData) + "&user=alice&passwd=" + ExpectedPasswd() +
                "&ver=1.0&SenderName=VuzaDOZ&TOS=N&ResellerDomain=reseller%2Eexample%2Enet");
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"3 SMS Messages Sent"});
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  expectCleanEnd();
}

TEST_F(GroupedSendTest, TheSenderTravelsAsWrittenAndFlashIsTheOnlyFlag) {
  form->chkFlash.setValue(1);
  form->Check_DR.setValue(1);
  form->Check_Priority.setValue(1);
  form->Combo_SenderID.setText("Alpha");
  EXPECT_TRUE(send());
  const std::string body = onlySend().body;
  // isDR and priority, which the row-wise send carries, stay out although both boxes are ticked.
  EXPECT_EQ(FieldNames(body),
            (std::vector<std::string>{"mobilenumber", "message", "MMCellData", "user", "passwd", "ver",
                                      "SenderName", "TOS", "ResellerDomain"}));
  EXPECT_EQ(Field(body, "TOS"), "FLASH");
  EXPECT_EQ(Field(body, "SenderName"), "Alpha");
}

TEST_F(GroupedSendTest, FixedScheduleGoesToTheSchedulePage) {
  form->chkSetScheduler.setValue(1);
  form->txt_SchedulerName.setText("Monthly dues");
  form->ScheduleMinutes = "30";
  EXPECT_TRUE(send());
  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageSchedule);
  // The schedule fields come last, so only the end of the body is compared. A body shorter than
  // this tail would make substr throw, which fails the test as well.
  const std::string tail =
      "&ResellerDomain=reseller%2Eexample%2Enet&schedulerName=Monthly+dues"
      "&ScheduledAfterMinutes=30";
  EXPECT_EQ(request.body.substr(request.body.size() - tail.size()), tail);
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
}

TEST_F(GroupedSendTest, APerRowScheduleIsRefused) {
  form->chkSetScheduler.setValue(1);
  form->TabStrip_Scheduler.select(1);
  ASSERT_TRUE(form->IsDynamicSchedule);
  // The leftover list must not be taken for a valid schedule: the run is refused with one box
  // before anything is posted.
  form->ScheduleMinutes = ",30,-5";  // left by an earlier row-wise run
  EXPECT_FALSE(send());
  EXPECT_EQ(boxTexts(), std::vector<std::string>{std::string(kOneMomentScheduleOnlyText)});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

TEST_F(GroupedSendTest, PreviewShowsEveryGroupWithItsNumber) {
  form->ChkPreview.setValue(1);
  std::vector<std::string> messages, numbers;
  ui->onModal("frmPreviewSMS", [&](ui::Form& f) {
    messages = ctx.state.PreviewMessages;
    numbers = ctx.state.PreviewNumbers;
    EXPECT_EQ(ui->pointer(), ui::Pointer::Default);
    static_cast<frmPreviewSMS&>(f).cmdContinueSMS_Click();
  });
  EXPECT_TRUE(send());
  EXPECT_EQ(messages, (std::vector<std::string>{"", kX1, kY, kX2}));
  // Numbers keep their line feed here, and both lists start with an empty element, so group n is
  // element n.
  EXPECT_EQ(numbers, (std::vector<std::string>{"", "9800000002\n", "9800000004\n", "9800000005\n"}));
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
  expectCleanEnd();
}

TEST_F(GroupedSendTest, PreviewCancelledSendsNothing) {
  form->ChkPreview.setValue(1);
  ui->onModal("frmPreviewSMS", [](ui::Form& f) { static_cast<frmPreviewSMS&>(f).cmdCancel_Click(); });
  // Cancelling the preview returns true and shows no box, while cancelling the length question or
  // the progress window returns false.
  EXPECT_TRUE(send());
  EXPECT_TRUE(http->sends().empty());
  EXPECT_TRUE(ui->boxes().empty());
  expectCleanEnd();
}

TEST_F(GroupedSendTest, PreviewWithoutAnyGroup) {
  // Rows 40 to 50 are empty. With no group to show, the preview is not opened and a box takes its
  // place.
  rows(40, 50);
  form->ChkPreview.setValue(1);
  EXPECT_TRUE(send());
  EXPECT_TRUE(ui->modalForms().empty());
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"There Is No Mobile Number In Specified Range."});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

TEST_F(GroupedSendTest, LongGroupMessagesAskOnceAndSendNoConcatFlag) {
  // The shortest message, the one for Y, has 6 + 2 + 5 + 2 + 150 = 165 characters with its line
  // breaks, so all three groups are over 160 and still only one question is asked.
  form->txt_footer.setText(std::string(150, 'f'));
  ui->queueAnswer(ui::Answer::OK);
  EXPECT_TRUE(send());
  ASSERT_EQ(ui->boxes().size(), 2u);
  EXPECT_EQ(
      ui->boxes()[0].text,
      "SMS message contains more than 160 characters.\r\nWould you like to send more than 160 characters.");
  EXPECT_EQ(ui->boxes()[0].buttons, ui::Buttons::OKCancel);
  EXPECT_EQ(ui->boxes()[0].icon, ui::Icon::None);
  EXPECT_FALSE(Field(onlySend().body, "IsConcatSMS"));
  expectCleanEnd();
}

TEST_F(GroupedSendTest, LongGroupMessageCancelledSendsNothing) {
  form->txt_footer.setText(std::string(150, 'f'));
  form->ChkPreview.setValue(1);
  // The length question comes before the preview: after Cancel the preview is not opened, although
  // it is ticked.
  ui->queueAnswer(ui::Answer::Cancel);
  EXPECT_FALSE(send());
  EXPECT_EQ(ui->boxes().size(), 1u);
  EXPECT_TRUE(ui->modalForms().empty());
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

TEST_F(GroupedSendTest, ANumberListUnderFiveCharactersSendsNothing) {
  rows(2, 2);
  // That makes 4 characters, under the limit of 5, so the run ends as if there were no numbers; a
  // four-digit number would reach the limit.
  number("A2", 123);  // "123" and its line feed
  EXPECT_TRUE(send());
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{
                " 0 Messeges Sent!!!\n\nThere are no mobile numbers in specified range of records."});
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

struct ErrorCase {
  const char* startRow;
  const char* templateText;
  const char* descriptionStart;
};

// Errors raised by a bad start row or column name end in a box, and send() returns false. In the
// row-wise send "##" is plain text; here it is a placeholder with an empty name, and the run fails
// on it.
TEST_F(GroupedSendTest, RunTimeErrorsAreReportedBySendSMS) {
  const ErrorCase cases[] = {
      {"abc", "#C#", "Type mismatch"},
      // Any text between the signs names a column: "1" names none.
      {"2", "Item #1#", "Method 'Range' of object '_Worksheet' failed"},
      {"2", "Order ## #C#", "Method 'Range' of object '_Worksheet' failed"},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    form->txtStartRow.setText(c.startRow);
    form->txtMsg.setText(c.templateText);
    form->ChkPreview.setValue(1);
    EXPECT_FALSE(send()) << c.templateText;
    ASSERT_EQ(ui->boxes().size(), 1u) << c.templateText;
    EXPECT_EQ(ui->lastBox().text.rfind(c.descriptionStart, 0), 0u) << ui->lastBox().text;
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

struct RefusalCase {
  const char* cell;  // C3
  const char* sender;
  const char* title;  // a fixed schedule's title, when given
  const char* shown;
};

TEST_F(GroupedSendTest, TextTheGatewayCannotCarryIsRefused) {
  // Only a text that comes from a cell belongs to a row, so only the first message names one.
  const RefusalCase cases[] = {
      {"\xE4\xB8\xAD", "VuzaDOZ", nullptr,
       "SMS message contains a character that cannot be sent (U+4E2D '\xE4\xB8\xAD') for the row(3)."},
      {"pears", "\xCE\xA9mega", nullptr,
       "Sender ID contains a character that cannot be sent (U+03A9 '\xCE\xA9')."},
      {"pears", "VuzaDOZ", "Dues \xE2\x9C\x93",
       "Scheduler title contains a character that cannot be sent (U+2713 '\xE2\x9C\x93')."},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    ui->boxPointers.clear();
    text("C3", c.cell);
    form->Combo_SenderID.setText(c.sender);
    form->chkSetScheduler.setValue(c.title != nullptr ? 1 : 0);
    if (c.title != nullptr) form->txt_SchedulerName.setText(c.title);
    EXPECT_FALSE(send()) << c.shown;
    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.shown});
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

TEST_F(GroupedSendTest, AHeaderValueTheGatewayCannotCarryNamesTheGroupsLastRow) {
  text("B3", "X");
  // The row template has no placeholder, so the character can only come in through the header. C2
  // holds "apples", which means the header of the group in rows 2 and 3 is filled from row 3.
  form->txt_header.setText("Dear #C#");
  text("C3", "\xE4\xB8\xAD");
  form->txtMsg.setText("item");
  EXPECT_FALSE(send());
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{
                "SMS message contains a character that cannot be sent (U+4E2D '\xE4\xB8\xAD') for the "
                "row(3)."});
}

struct AnswerCase {
  const char* reply;
  std::string shown;
};

TEST_F(GroupedSendTest, TheAnswerIsShownInOneBox) {
  const AnswerCase cases[] = {
      {"000", "3 SMS Messages Sent"},
      {"", std::string(kSendFailureNotice)},
      {"001", "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
      {"002", "Invalid User Name"},
      {"0110", "Your account has been blocked"},
      {"<ERROR>", "Error occured while sending SMS messages"},
      {"Invalid SenderID!!!", "Invalid SenderID!!!"},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    // The empty reply has to be queued too, because an empty queue answers "000".
    http->replies.push_back(c.reply);
    EXPECT_TRUE(send());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.shown});
    expectCleanEnd();
  }
}

TEST_F(GroupedSendTest, CancelOnTheProgressWindowStopsBeforePosting) {
  text("B3", "");  // row 3 is passed over, so the walk updates the progress text
  ui->setPumpHook([this] {
    // The hook can run while no progress window is open, so it looks for the window before asking
    // for it.
    if (!ctx.isFormLoaded<frmDisplay>()) return;
    frmDisplay& d = ctx.form<frmDisplay>();
    if (d.Label1.caption() == "Please wait - Processing Record No. 3") d.Cancel_Process_Click();
  });
  EXPECT_FALSE(send());
  EXPECT_TRUE(http->sends().empty());
  EXPECT_TRUE(ui->boxes().empty());
  expectCleanEnd();
}

TEST_F(GroupedSendTest, TheSendFormStaysShown) {
  // Checked on each pump during the run, where expectCleanEnd() only looks after it.
  ui->setPumpHook([this] { EXPECT_TRUE(form->isShown()); });
  EXPECT_TRUE(send());
}

TEST_F(GroupedSendTest, RowsPastTheSheetAreNotRead) {
  auto& old = app->addWorkbook(std::make_unique<MemoryWorkbook>("Old.xls", 1, true));
  app->activateWorkbook(old);
  MemorySheet& s = *old.activeSheet();
  s.setValue(*ParseCellAddress("A65536"), CellValue::Number(9800000009));
  // A row without a group value is passed over, so B needs a text beside the number in A.
  s.setLiteralText(*ParseCellAddress("B65536"), "Z");
  form->txt_header.setText("");
  form->txt_footer.setText("");
  form->txtMsg.setText("last row");
  rows(65530, 70000);
  EXPECT_TRUE(send());
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000009\n");
  EXPECT_EQ(ui->lastBox().text, "1 SMS Messages Sent");
}

// A group or placeholder cell that holds a formula never calculated stops the run before any post.
TEST_F(GroupedSendTest, AnUncalculatedGroupCellStopsTheRunBeforeAnythingIsPosted) {
  // Rows 2 and 3 already make up a full group when row 4 is reached, and even that group is not
  // posted.
  sheet->setFormula(At("B4"), "=1+1");
  EXPECT_FALSE(send());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, UncalculatedFormulaText(At("B4")));
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_TRUE(http->sends().empty());
}

TEST_F(GroupedSendTest, AnUncalculatedPlaceholderCellStopsTheRunBeforeAnythingIsPosted) {
  // D5 is in the last row of the range, so the failure comes after the other groups were read. The
  // expected text is spelled out in full, which also pins the wording of the box.
  sheet->setFormula(At("D5"), "=1+1");
  EXPECT_FALSE(send());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text,
            "Cell D5 holds a formula that was never calculated. Open and save the workbook in a spreadsheet "
            "program, then try again.");
  EXPECT_TRUE(http->sends().empty());
}

}  // namespace
}  // namespace vlrs::testing
