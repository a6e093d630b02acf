// The row-wise send from "Send" to the local gateway over the real transport: what the gateway
// received byte for byte and what each recipient got.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formkit/frm_display.h"
#include "gateway/status_texts.h"
#include "gateway/url_encode.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/context.h"
#include "support/gateway_send_form.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {
namespace {

// One gateway serves the whole suite, with a well-funded account and one, "poor", that has too
// little credit for three messages. The helpers fill the sheet and the form's row range, and read
// back the last message box.
class RowSendGatewayTest : public GatewaySendFormTest {
 protected:
  static void SetUpTestSuite() {
    StartGateway({"--account", "alice:secret:100000", "--account", "poor:pw:2", "--reseller-domain",
                  DefaultBuildConstants().resellerDomain});
  }

  // Stores a typed value, while putText stores literal text; the tests mix both because a sheet
  // can hold a phone number either way.
  void put(int row, int column, CellValue v) { sheet->setValue({row, column}, std::move(v)); }
  void putText(int row, int column, std::string_view t) { sheet->setLiteralText({row, column}, t); }
  void rows(int first, int last) {
    form->txtStartRow.setText(std::to_string(first));
    form->txtEndRow.setText(std::to_string(last));
  }
  // Gives an empty string when no box was shown, so a comparison fails normally instead of asking
  // for a missing box.
  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }
  // Checks both sides: no send page was requested and no recipient has a message. A refused
  // request would leave the outbox empty too.
  bool nothingSent() const { return noSendPageAsked() && gateway().outbox().empty(); }
};

TEST_F(RowSendGatewayTest, EachRecipientGetsTheTemplateFilledFromItsOwnRow) {
  put(2, 1, CellValue::Number(9800000002));
  putText(2, 2, "north");
  put(2, 3, CellValue::Number(500));
  putText(3, 1, "98-000-00003");  // cleaned to 9800000003
  putText(3, 2, "south");
  put(3, 3, CellValue::Number(75));
  // This row has no usable number and is left out without stopping the send: four rows give three
  // messages.
  putText(4, 1, "not a number");
  put(5, 1, CellValue::Number(9800000005));
  putText(5, 2, "east & west");
  put(5, 3, CellValue::Number(12.25));
  rows(2, 5);
  form->txtMsg.setText("Dear #B# your due is #C#");
  pressSend();

  EXPECT_EQ(lastBox(), "3 SMS Messages Sent");
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[0].at("number"), "9800000002");
  EXPECT_EQ(outbox[0].at("text"), "Dear north your due is 500");
  EXPECT_EQ(outbox[1].at("number"), "9800000003");
  EXPECT_EQ(outbox[1].at("text"), "Dear south your due is 75");
  EXPECT_EQ(outbox[2].at("number"), "9800000005");
  EXPECT_EQ(outbox[2].at("text"), "Dear east & west your due is 12.25");
  for (const auto& m : outbox) {
    EXPECT_EQ(m.at("page"), "SMS_Excel/SaveExcelData_V2.asp");
    EXPECT_EQ(m.at("sender"), "VuzaDOZ");
    EXPECT_EQ(m.at("is_concat_sms"), "0");
  }

  const std::string body = gateway().lastBody();
  // The template travels unfilled, with the cell values beside it. Each row lists only the columns
  // the template uses, as letter, %01 and value, with %02 between cells and a raw 0x7F between
  // rows. The literals are split after \x7F because the following B would otherwise be read as
  // another hex digit.
  const std::string head =
      "mobilenumber=9800000002,9800000003,9800000005"
      "&message=Dear+%23B%23+your+due+is+%23C%23"
      "&MMCellData=B%01north%02C%01500\x7F"
      "B%01south%02C%0175\x7F"
      "B%01east+%26+west%02C%0112%2E25"
      "&user=alice&passwd=";
  EXPECT_EQ(body.substr(0, head.size()), head);
  // The head stops at "passwd=" and the tail starts after the password, so the password's encoded
  // form is not compared here.
  const std::string tail =
      "&ver=1.0&SenderName=VuzaDOZ&IsConcatSMS=0&TOS=N&isDR=0&priority=0&ResellerDomain=" +
      UrlEncode(ctx.constants().resellerDomain);
  // Must stop the test when the body is too short: the subtraction below would wrap around and
  // substr would throw.
  ASSERT_GE(body.size(), tail.size());
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
  EXPECT_TRUE(form->isShown());
  EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>());
}

TEST_F(RowSendGatewayTest, LargeListsGoToTheBulkPagesWithTheirEscapes) {
  form->txtMsg.setText("<b>#B#</b> > 1");
  // The two counts sit on either side of the switch: 1001 recipients still use the ordinary page,
  // 1002 go to the bulk page.
  for (const int count : {1001, 1002}) {
    gateway().reset();
    ui->clearBoxes();
    for (int r = 2; r <= count + 1; ++r) {
      // Adding to a double keeps the ten-digit number exact; it would not fit a 32-bit int. Data
      // starts in row 2, so 1001 recipients end in row 1002.
      put(r, 1, CellValue::Number(9800000000.0 + r));
      putText(r, 2, "n" + std::to_string(r));
    }
    rows(2, count + 1);
    pressSend();
    EXPECT_EQ(lastBox(), std::to_string(count) + " SMS Messages Sent");
    const auto outbox = gateway().outbox();
    ASSERT_EQ(outbox.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(outbox.front().at("page"),
              count == 1001 ? "SMS_Excel/SaveExcelData_V2.asp" : "SMS_Excel_1/SaveBulkSMS.aspx");
    // Recipients must see the same text by both routes, although only the bulk request replaces
    // the angle brackets with markers.
    EXPECT_EQ(outbox.front().at("text"), "<b>n2</b> > 1");
    EXPECT_EQ(outbox.back().at("text"), "<b>n" + std::to_string(count + 1) + "</b> > 1");
    const std::string body = gateway().lastBody();
    // Comparing with the count checks both directions: the bulk body must contain the text and the
    // ordinary body must not.
    EXPECT_EQ(body.find("&passEncode=No&passwd=secret&") != std::string::npos, count == 1002);
    EXPECT_EQ(body.find(UrlEncode("|VLRS_LT|b|VLRS_GT|")) != std::string::npos, count == 1002);
  }
}

TEST_F(RowSendGatewayTest, Windows1252TextArrivesIntactOtherTextIsRefused) {
  put(2, 1, CellValue::Number(9800000002));
  // Both the accented letter and the euro sign exist in Windows-1252. The 5 is a separate literal
  // so that it is not taken as part of the hex escape before it.
  putText(2, 2,
          "caf\xC3\xA9 \xE2\x82\xAC"
          "5");
  rows(2, 2);
  form->txtMsg.setText("Pay #B#");
  pressSend();
  ASSERT_EQ(gateway().outbox().size(), 1u);
  EXPECT_EQ(gateway().outbox()[0].at("text"),
            "Pay caf\xC3\xA9 \xE2\x82\xAC"
            "5");

  // Clears the message sent above, which would otherwise make nothingSent fail.
  gateway().reset();
  putText(2, 2, "\xE4\xB8\xAD");
  pressSend();
  EXPECT_EQ(lastBox(),
            "SMS message contains a character that cannot be sent (U+4E2D '\xE4\xB8\xAD') for the row(2).");
  EXPECT_TRUE(nothingSent());
}

TEST_F(RowSendGatewayTest, PreviewConfirmedSendsCancelledSendsNothing) {
  put(2, 1, CellValue::Number(9800000002));
  putText(2, 2, "north");
  rows(2, 2);
  form->txtMsg.setText("Hi #B#");
  form->ChkPreview.setValue(1);

  // The handler acts while the preview is open inside pressSend, so it has to be registered before
  // the press.
  ui->onModal("frmPreviewSMS", [](ui::Form& f) { static_cast<frmPreviewSMS&>(f).cmdCancel_Click(); });
  pressSend();
  EXPECT_TRUE(nothingSent());
  EXPECT_TRUE(ui->boxes().empty());

  ui->onModal("frmPreviewSMS", [](ui::Form& f) {
    // The preview shows the text already filled from the row, not the template.
    EXPECT_EQ(static_cast<frmPreviewSMS&>(f).txt_msg.text(), "Hi north");
    static_cast<frmPreviewSMS&>(f).cmdContinueSMS_Click();
  });
  pressSend();
  EXPECT_EQ(lastBox(), "1 SMS Messages Sent");
  ASSERT_EQ(gateway().outbox().size(), 1u);
  EXPECT_EQ(gateway().outbox()[0].at("text"), "Hi north");
}

TEST_F(RowSendGatewayTest, GatewayAnswersAreShown) {
  put(2, 1, CellValue::Number(9800000002));
  put(3, 1, CellValue::Number(9800000003));
  put(4, 1, CellValue::Number(9800000004));
  rows(2, 4);
  form->txtMsg.setText("Hello");

  // A fault is used up by one request, so each send that should fail needs its own setFault call.
  gateway().setFault("SMS_Excel/SaveExcelData_V2.asp", "empty");
  pressSend();
  EXPECT_EQ(lastBox(), std::string(kSendFailureNotice));

  gateway().setFault("SMS_Excel/SaveExcelData_V2.asp", "error");
  pressSend();
  EXPECT_EQ(lastBox(), "Error occured while sending SMS messages");
  EXPECT_TRUE(gateway().outbox().empty());

  // Three messages against a balance of 2: the whole send is refused, and not even the two that
  // could be paid for go out.
  ctx.state.UserName = "poor";
  ctx.state.Password = "pw";
  pressSend();
  EXPECT_EQ(lastBox(), "No Balance. Please buy SMS credits from DOZ_Izazureduru");
  EXPECT_TRUE(gateway().outbox().empty());

  // The user name is still "poor", so only the password is wrong in this send.
  ctx.state.Password = "wrong";
  pressSend();
  EXPECT_EQ(lastBox(), "Invalid Password");
}

TEST_F(RowSendGatewayTest, ColumnScheduleGivesEachRecipientItsOwnTime) {
  for (int r = 2; r <= 4; ++r) put(r, 1, CellValue::Number(9800000000.0 + r));
  // The expected minutes put the current time at 18/12/2026 10:02: row 2 is 30 minutes ahead, row
  // 3 a day behind (-1440) and row 4 a day ahead (1440). Rows 2 and 3 hold day-first text and row
  // 4 a real date value, so both forms are read.
  putText(2, 4, "18/12/2026 10:32");
  putText(3, 4, "17/12/2026 10:02");
  put(4, 4, CellValue::Date(LocalDateTime{2026, 12, 19, 10, 2, 0}));
  putText(2, 5, "Morning list");
  putText(3, 5, "Late");
  putText(4, 5, "Tomorrow");
  rows(2, 4);
  form->txtMsg.setText("Reminder");
  schedulePerRow("D", "E");
  // A fatal assertion inside the helper only leaves the helper; this check ends the test as well.
  ASSERT_FALSE(HasFatalFailure());
  // Queued before the press because the question about the expired row comes up during the send.
  ui->queueAnswer(ui::Answer::Yes);  // send the expired row at once
  pressSend();

  EXPECT_EQ(lastBox(), "3 SMS Messages Scheduled Successfully");
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[0].at("page"), "SMS_Excel/SaveSchedulerData_Excel_Dynamic.asp");
  EXPECT_EQ(outbox[0].at("scheduled_after_minutes"), "30");
  EXPECT_EQ(outbox[0].at("scheduler_name"), "Morning list");
  EXPECT_EQ(outbox[0].at("status"), "scheduled");
  EXPECT_EQ(outbox[1].at("scheduled_after_minutes"), "-1440");
  // The past time is still reported to the gateway as negative minutes, and the message is
  // delivered instead of scheduled.
  EXPECT_EQ(outbox[1].at("status"), "delivered");
  EXPECT_EQ(outbox[2].at("scheduled_after_minutes"), "1440");
  EXPECT_EQ(outbox[2].at("scheduler_name"), "Tomorrow");
}

TEST_F(RowSendGatewayTest, RepeatsAreDroppedOnlyForTheSameNumber) {
  put(2, 1, CellValue::Number(9912345));
  // 12345 is also the ending of 9912345, so a search for it within the numbers already taken would
  // wrongly drop it. Only the repeat in row 4 goes, and the first occurrence keeps its place.
  put(3, 1, CellValue::Number(12345));
  put(4, 1, CellValue::Number(9912345));
  rows(2, 4);
  form->txtMsg.setText("Hello");
  form->Check_RemoveDuplicates.setValue(1);
  pressSend();
  EXPECT_EQ(lastBox(), "2 SMS Messages Sent");
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 2u);
  EXPECT_EQ(outbox[0].at("number"), "9912345");
  EXPECT_EQ(outbox[1].at("number"), "12345");
}

TEST_F(RowSendGatewayTest, CancelOnTheProgressWindowSendsNothing) {
  for (int r = 2; r <= 40; ++r) put(r, 1, CellValue::Number(9800000000.0 + r));
  rows(2, 40);
  form->txtMsg.setText("Hello");
  ui->setPumpHook([this] {
    // The hook can run before the progress window is loaded, so it looks for the window first.
    if (!ctx.isFormLoaded<frmDisplay>()) return;
    frmDisplay& d = ctx.form<frmDisplay>();
    // Matching the exact caption presses Cancel partway through the 39 rows. The records processed
    // up to then must not be sent either.
    if (d.Label1.caption() == "Send SMS\r\nPlease wait - Processing Record No. 15") d.Cancel_Process.click();
  });
  pressSend();
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_TRUE(nothingSent());
  // Cancelling closes only the progress window; the send form stays open.
  EXPECT_TRUE(form->isShown());
  EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>());
}

}  // namespace
}  // namespace vlrs::testing
