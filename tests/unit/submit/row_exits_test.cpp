/*
 * Drives the row-by-row send through the form and checks each way a run can end: sent, cancelled,
 * refused, failed or handed to another engine. A test sets a row range and a template, queues
 * answers or installs a pump or modal handler, and then calls send(). Afterwards it looks at the
 * boxes shown, the requests posted and, through expectCleanEnd(), the state left behind. send()
 * returns true once a request was posted, whatever the gateway replied, and false when the run
 * stopped earlier. Tests that loop over cases clear the boxes first, since they count them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/frm_login.h"
#include "formkit/frm_display.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "preview/frm_preview_sms.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

// Rows 2 to 40 hold a number in A and "name" plus the row number in B; the rows below are left
// empty, which the test without a usable row depends on.
class RowExitTest : public SubmitTest {
 protected:
  RowExitTest() {
    for (int r = 2; r <= 40; ++r) {
      number("A" + std::to_string(r), 9800000000 + r);
      text("B" + std::to_string(r), "name" + std::to_string(r));
    }
  }

  // The progress text at every pump while the window is open ("" once it is gone).
  std::vector<std::string> labelsAtPumps;
  // Installs a hook that notes the progress text each time the run lets the screen catch up, then
  // calls the given function while the window is open. The function is copied into the hook, but
  // what it captures by reference must live until the run is over. Labels are appended, so a test
  // with several runs has to clear labelsAtPumps itself.
  void notePumps(const std::function<void(frmDisplay&)>& also = {}) {
    ui->setPumpHook([this, also] {
      if (!ctx.isFormLoaded<frmDisplay>()) {
        labelsAtPumps.emplace_back();
        return;
      }
      frmDisplay& d = ctx.form<frmDisplay>();
      labelsAtPumps.push_back(d.Label1.caption());
      if (also) also(d);
    });
  }
};

TEST_F(RowExitTest, ProgressTextsAndPointerWhileWorking) {
  // Rows 2 to 11 contain two rows ending in 0 or 5, so the walk pumps at 5 and 10 and row 11 adds
  // no further text.
  rows(2, 11);
  std::vector<bool> cancelShown;
  std::vector<ui::Pointer> pointers;
  notePumps([&](frmDisplay& d) {
    cancelShown.push_back(d.Cancel_Process.visible());
    pointers.push_back(ui->pointer());
    // Hidden from the walk on.
    if (d.Label1.caption().rfind("Send SMS", 0) == 0) {
      EXPECT_FALSE(form->isShown());
    }
  });
  EXPECT_TRUE(send());
  EXPECT_EQ(labelsAtPumps,
            (std::vector<std::string>{
                "Please wait - Selecting Columns...", "Please wait - sending SMS messages",
                "Send SMS\r\nPlease wait - Processing Record No. 5",
                "Send SMS\r\nPlease wait - Processing Record No. 10", "Please wait - Sending SMS..."}));
  // The Cancel button stays offered for the whole walk.
  EXPECT_EQ(cancelShown, (std::vector<bool>{false, true, true, true, false}));
  for (const ui::Pointer p : pointers) EXPECT_EQ(p, ui::Pointer::Hourglass);
  expectCleanEnd();
}

// The label at which Cancel is clicked and the total number of pumps the run makes before it ends.
struct CancelCase {
  const char* clickAtLabel;
  int pumpsUntilNoticed;
};

// The flag is looked at after the pump of a row ending in 0 or 5. A click before the walk is pump
// 2 and is noticed after pump 3, at row 5. A click during the pump of row 10, which is pump 4,
// ends the run in that same row, so the count stays 4.
TEST_F(RowExitTest, CancelIsNoticedAtTheNextRowEndingIn0Or5) {
  const CancelCase cases[] = {
      // Clicked before the walk: rows 2 to 4 are still read, row 5 notices it.
      {"Please wait - sending SMS messages", 3},
      {"Send SMS\r\nPlease wait - Processing Record No. 10", 4},
      {"Send SMS\r\nPlease wait - Processing Record No. 15", 5},
  };
  for (const auto& c : cases) {
    labelsAtPumps.clear();
    ui->clearBoxes();
    rows(2, 30);
    notePumps([&](frmDisplay& d) {
      if (d.Label1.caption() == c.clickAtLabel) d.Cancel_Process.click();
    });
    EXPECT_FALSE(send()) << c.clickAtLabel;
    EXPECT_EQ(static_cast<int>(labelsAtPumps.size()), c.pumpsUntilNoticed) << c.clickAtLabel;
    EXPECT_TRUE(http->sends().empty());
    EXPECT_TRUE(ui->boxes().empty());
    expectCleanEnd();
  }
}

// By row 10 several messages are already composed for the preview; cancelling must drop them
// without opening the preview window.
TEST_F(RowExitTest, CancelWithPreviewDiscardsTheHandOver) {
  rows(2, 30);
  form->ChkPreview.setValue(1);
  notePumps([&](frmDisplay& d) {
    if (d.Label1.caption() == "Send SMS\r\nPlease wait - Processing Record No. 10") d.Cancel_Process.click();
  });
  EXPECT_FALSE(send());
  EXPECT_TRUE(ui->modalForms().empty());
  expectCleanEnd();
}

// All three rows have 161 characters, one over the limit, yet just row 2 raises the question: an
// OK holds for the rest of the run. The second box is the result.
TEST_F(RowExitTest, LongMessageIsAskedOncePerRun) {
  const std::string longText(161, 'x');
  rows(2, 4);
  form->txtMsg.setText(longText);
  ui->queueAnswer(ui::Answer::OK);
  EXPECT_TRUE(send());
  ASSERT_EQ(ui->boxes().size(), 2u);
  const auto& question = ui->boxes()[0];
  EXPECT_EQ(question.text,
            "SMS message contains more than 160 characters for the row(2).\r\n"
            "Would you like to send more than 160 characters.");
  EXPECT_EQ(question.buttons, ui::Buttons::OKCancel);
  EXPECT_EQ(question.icon, ui::Icon::None);
  EXPECT_EQ(question.title, "DOZ_Izazureduru");
  // Tells the gateway that the message is longer than one SMS; with 160 characters or fewer the
  // field is "0".
  EXPECT_EQ(Field(onlySend().body, "IsConcatSMS"), "1");
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
  expectCleanEnd();
}

TEST_F(RowExitTest, LongMessageCancelledSendsNothing) {
  rows(2, 4);
  // B2 holds "name2", so row 2 composes to 5 + 1 + 160 = 166 characters.
  form->txtMsg.setText("#B# " + std::string(160, 'y'));
  ui->queueAnswer(ui::Answer::Cancel);
  EXPECT_FALSE(send());
  EXPECT_EQ(ui->boxes().size(), 1u);
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// The text is 160 characters but 320 bytes in UTF-8; counting bytes would bring up the
// long-message question. The one box expected is the result.
TEST_F(RowExitTest, LengthCountsCharactersNotBytes) {
  rows(2, 2);
  std::string e160;
  for (int i = 0; i < 160; ++i) e160 += "\xC3\xA9";  // é
  form->txtMsg.setText(e160);
  EXPECT_TRUE(send());
  EXPECT_EQ(ui->boxes().size(), 1u) << "no question for 160 characters";
  EXPECT_EQ(Field(onlySend().body, "IsConcatSMS"), "0");
}

TEST_F(RowExitTest, EmptyMessageStopsTheRun) {
  // A message made of spaces alone counts as empty.
  text("B3", "   ");
  rows(2, 4);
  form->txtMsg.setText("#B#");
  form->ChkPreview.setValue(1);  // row 2 is already in the hand-over when row 3 stops the run
  EXPECT_FALSE(send());
  EXPECT_TRUE(ui->modalForms().empty());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "SMS message is empty for the row(3)");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

constexpr const char* kUncalculatedB4 =
    "Cell B4 holds a formula that was never calculated. Open and save the workbook in a spreadsheet program, "
    "then try again.";

// A formula with a stored result is read like a plain cell, so row 3 passes; B4 has no stored
// result and ends the run. Sending it would put an empty or wrong value into the message.
TEST_F(RowExitTest, AnUncalculatedFormulaStopsTheRunBeforeAnythingIsPosted) {
  sheet->setFormula(At("B3"), "=\"cached\"", CellValue::Text("cached"));
  sheet->setFormula(At("B4"), "=A4*2");  // written by a script: no result in the file
  rows(2, 6);
  form->txtMsg.setText("#B#");
  form->ChkPreview.setValue(1);
  EXPECT_FALSE(send());
  EXPECT_TRUE(ui->modalForms().empty()) << "no preview";
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, kUncalculatedB4);
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "www.reseller.example.net");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

// C3 has no stored result either, but the template names just column B, so a cell outside the
// template must not stop the send.
TEST_F(RowExitTest, AFormulaWithItsResultSendsTheResult) {
  sheet->setFormula(At("B3"), "=\"cached\"", CellValue::Text("cached"));
  sheet->setFormula(At("C3"), "=A4*2");  // not read by the template
  rows(3, 3);
  form->txtMsg.setText("#B#");
  EXPECT_TRUE(send());
  EXPECT_EQ(onlySend().body.find("cached") != std::string::npos, true);
}

// The cell text goes into B7, so a fault in the cell is reported for row 7 and one in the template
// for row 2, the first row that uses it.
struct UnencodableCase {
  const char* templateText;
  const char* cell;  // B7
  const char* expected;
};

TEST_F(RowExitTest, TextTheGatewayCannotCarryIsRefusedBeforeSending) {
  const UnencodableCase cases[] = {
      {"Hi #B#", "\xE4\xB8\xAD",
       "SMS message contains a character that cannot be sent (U+4E2D '\xE4\xB8\xAD') for the row(7)."},
      {"Hi \xF0\x9F\x98\x80", "ok",
       "SMS message contains a character that cannot be sent (U+1F600 '\xF0\x9F\x98\x80') for the row(2)."},
      // Not placed into the message, but its value still travels in the cell data.
      {"Hi # B #", "x\xD0\x96",
       "SMS message contains a character that cannot be sent (U+0416 '\xD0\x96') for the row(7)."},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    ui->boxPointers.clear();
    text("B7", c.cell);
    rows(2, 9);
    form->txtMsg.setText(c.templateText);
    EXPECT_FALSE(send()) << c.templateText;
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, c.expected);
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

// The euro sign is the single byte 80 in Windows-1252, so "%805" reads as the encoded byte
// followed by the digit 5. The literal is split after AC because 5 is a hex digit and would join
// the escape.
TEST_F(RowExitTest, Windows1252CharactersAreSent) {
  text("B2",
       "\xE2\x82\xAC"
       "5 caf\xC3\xA9");  // "€5 café"
  rows(2, 2);
  form->txtMsg.setText("Pay #B#");
  EXPECT_TRUE(send());
  EXPECT_EQ(Field(onlySend().body, "MMCellData"), "B%01%805+caf%E9");
}

// A start row and template that make the run fail, with the beginning of the error text expected
// in the box.
struct ErrorCase {
  const char* startRow;
  const char* templateText;
  const char* descriptionStart;
};

// "abc" is no number and 99999999999 does not fit a 32-bit integer. The last two templates hold
// valid one-character placeholders that name no column, so they fail when the sheet is asked for
// the cell.
TEST_F(RowExitTest, RunTimeErrorsAreReportedAndTheFormComesBack) {
  const ErrorCase cases[] = {
      {"abc", "Hello", "Type mismatch"},
      {"99999999999", "Hello", "Overflow"},
      {"2", "Price #1#", "Method 'Range' of object '_Worksheet' failed"},  // "1" names no column
      {"2", "Hi #\xC3\xA9#", "Method 'Range' of object '_Worksheet' failed"},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    form->optRowRange.setValue(true);
    form->txtStartRow.setText(c.startRow);
    form->txtEndRow.setText("4");
    form->txtMsg.setText(c.templateText);
    form->ChkPreview.setValue(1);
    EXPECT_FALSE(send()) << c.templateText;
    ASSERT_EQ(ui->boxes().size(), 1u) << c.templateText;
    // rfind() with position 0 can match just at the start, so this is a prefix test; the text
    // after the prefix is left open.
    EXPECT_EQ(ui->lastBox().text.rfind(c.descriptionStart, 0), 0u) << ui->lastBox().text;
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    EXPECT_TRUE(http->sends().empty());
    expectCleanEnd();
  }
}

TEST_F(RowExitTest, PreviewConfirmedSendsWhatWasComposed) {
  rows(2, 3);
  form->txtMsg.setText("Hi #B#");
  form->ChkPreview.setValue(1);
  std::vector<std::string> messages, numbers;
  // The handler runs while the preview is open, which is when the composed lists are read. The
  // cast relies on the form name given here belonging to frmPreviewSMS.
  ui->onModal("frmPreviewSMS", [&](ui::Form& f) {
    messages = ctx.state.PreviewMessages;
    numbers = ctx.state.PreviewNumbers;
    EXPECT_EQ(ui->pointer(), ui::Pointer::Default);
    static_cast<frmPreviewSMS&>(f).cmdContinueSMS_Click();
  });
  EXPECT_TRUE(send());
  // Index 0 stays empty and the rows start at index 1, in step between messages and numbers.
  EXPECT_EQ(messages, (std::vector<std::string>{"", "Hi name2", "Hi name3"}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"", "9800000002", "9800000003"}));
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9800000002,9800000003");
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");
  expectCleanEnd();
}

TEST_F(RowExitTest, PreviewCancelledOrClosedSendsNothing) {
  for (const bool pressCancel : {true, false}) {
    ui->clearBoxes();
    rows(2, 3);
    form->ChkPreview.setValue(1);
    // Closing the window without a button leaves the flag as it is, so the run has to reset it
    // before the preview opens or the old value would count as a confirmation.
    ctx.state.PreviewConfirmed = true;  // left over from an earlier preview
    ui->onModal("frmPreviewSMS", [&](ui::Form& f) {
      if (pressCancel) static_cast<frmPreviewSMS&>(f).cmdCancel_Click();
      // Otherwise the headless screen closes it as with the close box.
    });
    EXPECT_FALSE(send());
    EXPECT_TRUE(http->sends().empty());
    EXPECT_TRUE(ui->boxes().empty());
    expectCleanEnd();
  }
}

// Rows 50 to 60 lie below the filled rows, so nothing is composed; the user gets a box instead of
// an empty preview.
TEST_F(RowExitTest, PreviewWithNoUsableRow) {
  rows(50, 60);
  form->ChkPreview.setValue(1);
  EXPECT_FALSE(send());
  EXPECT_TRUE(ui->modalForms().empty());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "There Is No Mobile Number In Specified Range.");
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

struct AnswerCase {
  const char* reply;
  std::string shown;
};

// Known codes are turned into texts and an empty reply into the failure notice, while a reply such
// as "Invalid SenderID!!!" appears as it came. send() is true even for the failures, because the
// request did go out.
TEST_F(RowExitTest, TheAnswerIsShownInOneBox) {
  const AnswerCase cases[] = {
      {"000", "3 SMS Messages Sent"},
      {"", std::string(kSendFailureNotice)},
      {"001", "No Balance. Please buy SMS credits from DOZ_Izazureduru"},
      {"<ERROR>", "Error occured while sending SMS messages"},
      {"Invalid SenderID!!!", "Invalid SenderID!!!"},
  };
  for (const auto& c : cases) {
    ui->clearBoxes();
    http->replies.push_back(c.reply);
    rows(2, 4);
    EXPECT_TRUE(send());
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_EQ(ui->lastBox().text, c.shown);
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
    EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
    expectCleanEnd();
  }
}

// The login window opens, but the run does not resume after it, and the form is never left hidden.
TEST_F(RowExitTest, NotLoggedInShowsTheLoginAndStops) {
  ctx.state.IsLoggedIn = false;
  EXPECT_FALSE(send());
  EXPECT_EQ(ui->modalForms(), std::vector<std::string>{"frmLogin"});
  EXPECT_TRUE(http->sends().empty());
  EXPECT_TRUE(form->isShown());
}

// The range includes row 5, where the flag is checked, so a value left from an earlier run would
// end this one there.
TEST_F(RowExitTest, CancelFlagOfAnEarlierRunIsCleared) {
  ctx.state.CancelRequested = true;
  rows(2, 6);
  EXPECT_TRUE(send());
  EXPECT_EQ(ui->lastBox().text, "5 SMS Messages Sent");
}

// The run ends without a box and leaves no progress window loaded.
TEST_F(RowExitTest, NoActiveSheetEndsSilently) {
  MemoryApplication empty;
  form->ExcelObj(empty);
  EXPECT_FALSE(send());
  EXPECT_TRUE(ui->boxes().empty());
  EXPECT_TRUE(http->sends().empty());
  EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>());
}

// List index -1 means that no column is selected.
TEST_F(RowExitTest, NoMobileColumnIsRefused) {
  form->cmbMobileNumbersCell.setListIndex(-1);
  EXPECT_FALSE(send());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "Invalid format at first row");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
  EXPECT_EQ(ui->lastBox().title, "www.reseller.example.net");
  EXPECT_TRUE(http->sends().empty());
}

// With the advanced option on, the same send call posts the template itself: "%23A%23" is "#A#"
// encoded, not the text of one row.
TEST_F(RowExitTest, AdvanceOptionsHandOverToTheGroupedSend) {
  form->chkAdvance.setValue(1);
  form->cmbColumnWise.setText("B");
  EXPECT_TRUE(send());
  EXPECT_EQ(Field(onlySend().body, "message"), "%23A%23");
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
}

// Among rows 2 to 4 just "name3" matches the pattern, hence one record. The call returns true
// although nothing is sent, so its result says that the filter was handled, not that messages went
// out.
TEST_F(RowExitTest, FilterFormulaRunsTheFilteredSend) {
  rows(2, 4);
  EXPECT_TRUE(form->SendFilterSMS("#B# like 'name3%'"));  // the count question gets Cancel
  EXPECT_TRUE(http->sends().empty());
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"1 records has been filtered. Do you want to SMS?"});
}

}  // namespace
}  // namespace vlrs::testing
