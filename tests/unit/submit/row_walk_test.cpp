/*
 * Runs the row-wise bulk send from the filled form to the recorded request and the closing box.
 * The tests put cells on the in-memory sheet, choose rows by span or list, call send() and read
 * the fields of the one body posted. They pin which rows count, how numbers are cleaned, how
 * placeholder cells become MMCellData, and what changes for large requests. Tests that post more
 * than once empty http->requests in between, because onlySend() expects exactly one bulk request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gateway/pages.h"
#include "gateway/url_encode.h"
#include "preview/frm_preview_sms.h"
#include "submit/bulk_request.h"
#include "submit_fixture.h"

namespace vlrs::testing {
namespace {

class RowWalkTest : public SubmitTest {
 protected:
  // Rows 2 to 4: numbers in A, names in B, amounts in C.
  void threeCustomers() {
    number("A2", 9876500001);
    text("B2", "north");
    number("C2", 500);
    number("A3", 9876500002);
    text("B3", "south");
    number("C3", 75);
    number("A4", 9876500003);
    text("B4", "east");
    number("C4", 1.5);
  }

  // The composed messages the preview was handed, element 0 included.
  std::vector<std::string> previewedMessages() {
    std::vector<std::string> seen;
    form->ChkPreview.setValue(1);
    // The messages are copied while the preview is open, since a finished run leaves
    // PreviewMessages empty; Continue then lets the send go on.
    ui->onModal("frmPreviewSMS", [&](ui::Form& f) {
      seen = ctx.state.PreviewMessages;
      static_cast<frmPreviewSMS&>(f).cmdContinueSMS_Click();
    });
    send();
    return seen;
  }
};

TEST_F(RowWalkTest, OneRequestByteForByte) {
  threeCustomers();
  rows(2, 4);
  // The outer blanks are dropped in the message field, while the placeholders stay: the gateway
  // gets the template and, in MMCellData, the values of each row.
  form->txtMsg.setText("  Dear #B# your due is #C#  ");
  EXPECT_TRUE(send());

  const auto request = onlySend();
  EXPECT_EQ(request.page, kPageSendBulk);
  // A record is name, byte 1, value, with byte 2 between entries and a bare DEL between records;
  // row 4 ends in 1.5 with its dot as %2E. The literals are split after \x7F because a following
  // "B" would be read as another hex digit of the escape.
  EXPECT_EQ(request.body,
            "mobilenumber=9876500001,9876500002,9876500003"
            "&message=Dear+%23B%23+your+due+is+%23C%23"
            "&MMCellData=B%01north%02C%01500\x7F"
            "B%01south%02C%0175\x7F"
            "B%01east%02C%011%2E5"
            "&user=alice&passwd=" +
                ExpectedPasswd() +
                "&ver=1.0&SenderName=VuzaDOZ&IsConcatSMS=0&TOS=N&isDR=0&priority=0"
                "&ResellerDomain=reseller%2Eexample%2Enet");
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");
  EXPECT_EQ(ui->lastBox().icon, ui::Icon::Information);
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  expectCleanEnd();
}

TEST_F(RowWalkTest, OptionsBecomeFlagsAndTheSenderIsEncoded) {
  threeCustomers();
  form->chkFlash.setValue(1);
  form->Check_DR.setValue(1);
  form->Check_Priority.setValue(1);
  form->Combo_SenderID.setText("My Co&1");
  ctx.state.UserName = "  alice ";
  send();
  const std::string body = onlySend().body;
  EXPECT_EQ(Field(body, "TOS"), "FLASH");
  EXPECT_EQ(Field(body, "isDR"), "1");
  EXPECT_EQ(Field(body, "priority"), "1");
  EXPECT_EQ(Field(body, "user"), "alice");
  // The ampersand has to travel as %26, or it would start a new field inside the sender name.
  EXPECT_NE(body.find("&ver=1.0&SenderName=My+Co%261&IsConcatSMS=0"), std::string::npos);
  EXPECT_EQ(FieldNames(body), (std::vector<std::string>{"mobilenumber", "message", "MMCellData", "user",
                                                        "passwd", "ver", "SenderName", "IsConcatSMS", "TOS",
                                                        "isDR", "priority", "ResellerDomain"}));
}

TEST_F(RowWalkTest, EmptyAndUnusableRowsAreSkippedSilently) {
  number("A2", 111);
  text("A3", "");
  text("A4", "abc");
  sheet->setValue(At("A5"), CellValue::Date(LocalDateTime{2026, 1, 2, 0, 0, 0}));
  // A6 left empty.
  text("A7", " 222 ");
  rows(2, 7);
  EXPECT_TRUE(send());
  // The text " 222 " keeps its blanks. The empty, date and letter cells take no place in the list
  // and no part in the count of 2.
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "111, 222 ");
  EXPECT_EQ(ui->lastBox().text, "2 SMS Messages Sent");
}

TEST_F(RowWalkTest, NumbersLoseDotsAndHyphens) {
  text("A2", "98-765.43");
  number("A3", 9876543210);
  // The minus sign goes the same way as a hyphen, and the dot with it: -12.5 becomes 125.
  number("A4", -12.5);
  rows(2, 4);
  send();
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9876543,9876543210,125");
}

TEST_F(RowWalkTest, EndRowIsCutToTheSheet) {
  auto& old = app->addWorkbook(std::make_unique<MemoryWorkbook>("Old.xls", 1, true));
  MemorySheet& s = *old.activeSheet();
  // Guards the case itself: with 65536 rows on the sheet, an end row of 70000 must stop at 65536,
  // which leaves the two filled rows.
  ASSERT_EQ(s.rowCount(), 65536);
  s.setValue(At("A65535"), CellValue::Number(555));
  s.setValue(At("A65536"), CellValue::Number(666));
  rows(65535, 70000);
  EXPECT_TRUE(send());
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "555,666");
  expectCleanEnd();
}

TEST_F(RowWalkTest, RowRangesWalkTheListInOrder) {
  for (int r = 2; r <= 9; ++r) number("A" + std::to_string(r), 100 + r);
  // Blanks around the parts are ignored, and rows go in the order written: 7-8, 3, 5 gives 107,
  // 108, 103, 105, not the sheet order.
  rowRanges(" 7-8, 3 ,5 ");
  send();
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "107,108,103,105");
}

TEST_F(RowWalkTest, InvalidRowRangesAreRefused) {
  number("A2", 100);
  for (const char* bad : {"", "  ", "x", "0", "2,,5", "7-"}) {
    ui->clearBoxes();
    rowRanges(bad);
    EXPECT_FALSE(send()) << bad;
    ASSERT_EQ(ui->boxes().size(), 1u) << bad;
    EXPECT_EQ(ui->lastBox().text, "Invalid format in row range of rows");
    EXPECT_EQ(ui->lastBox().icon, ui::Icon::Critical);
    EXPECT_EQ(ui->lastBox().title, "www.reseller.example.net");
    EXPECT_EQ(form->focused(), &form->txtRows);
  }
  EXPECT_TRUE(http->sends().empty());
  expectCleanEnd();
}

struct PlaceholderCase {
  const char* templateText;
  const char* composed;         // what the preview shows for row 2
  const char* encodedCellData;  // MMCellData of the one row
};

TEST_F(RowWalkTest, PlaceholderRules) {
  const PlaceholderCase cases[] = {
      {"Dear #B#", "Dear north", "B%01north"},
      {"Code #AB# stays", "Code #AB# stays", ""},           // two letters: no placeholder
      {"Hi #b#", "Hi north", "b%01north"},                  // lower case reads column B, named as written
      {"Hi # B #", "Hi # B #", "B%01north"},                // the column is read, the text stays
      {"#B#/#B#", "north/north", "B%01north%02B%01north"},  // written twice: two entries
      {"##B#", "#north", "B%01north"},                      // "##" is no placeholder
      {"Hello", "Hello", ""},                               // none: empty MMCellData
      {"#B# owes #C#", "north owes 500", "B%01north%02C%01500"},
  };
  for (const auto& c : cases) {
    http->requests.clear();
    number("A2", 9876500001);
    text("B2", "north");
    number("C2", 500);
    rows(2, 2);
    form->txtMsg.setText(c.templateText);
    const auto messages = previewedMessages();
    // Element 0 is an empty filler, so the message for row 2 is element 1.
    EXPECT_EQ(messages, (std::vector<std::string>{"", c.composed})) << c.templateText;
    EXPECT_EQ(Field(onlySend().body, "MMCellData"), c.encodedCellData) << c.templateText;
    // The message field carries the template unfilled, whatever the preview showed.
    EXPECT_EQ(Field(onlySend().body, "message"), UrlEncode(c.templateText)) << c.templateText;
  }
}

TEST_F(RowWalkTest, SeparatorBytesInCellsDoNotBreakTheRecords) {
  number("A2", 1);
  // The literal is cut after each escape, since "b" and "c" would count as hex digits. The cell's
  // own bytes 1 and 7F must vanish, because MMCellData uses them as separators: the value arrives
  // as abc.
  text("B2",
       "a\x01"
       "b\x7F"
       "c");
  rows(2, 2);
  form->txtMsg.setText("#B#");
  send();
  EXPECT_EQ(Field(onlySend().body, "MMCellData"), "B%01abc");
}

TEST_F(RowWalkTest, IgnoreDuplicatesDropsOnlyTheSameNumber) {
  // 12345 is contained in 9912345 but is another number; 99-12345 cleans to a real repeat.
  number("A2", 9912345);
  number("A3", 12345);
  text("A4", "99-12345");
  number("A5", 12345);
  number("A6", 123);
  rows(2, 6);
  form->Check_RemoveDuplicates.setValue(1);
  send();
  // Rows 4 and 5 repeat rows 2 and 3 once cleaned, so the first of each stays, in row order; 123
  // is part of both earlier numbers and still goes.
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9912345,12345,123");
  EXPECT_EQ(ui->lastBox().text, "3 SMS Messages Sent");

  http->requests.clear();
  form->Check_RemoveDuplicates.setValue(0);
  send();
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "9912345,12345,9912345,12345,123");
}

TEST_F(RowWalkTest, DuplicateRowsLeaveNoRecordInTheCellData) {
  number("A2", 5551);
  text("B2", "first");
  number("A3", 5551);
  text("B3", "second");
  rows(2, 3);
  form->txtMsg.setText("Hi #B#");
  form->Check_RemoveDuplicates.setValue(1);
  send();
  // Numbers and records run in parallel: a record for the dropped row 3 would leave two records
  // for one number.
  EXPECT_EQ(Field(onlySend().body, "MMCellData"), "B%01first");
}

struct SizeCase {
  int numbers;
  std::string_view page;
  bool plainPassword;
};

TEST_F(RowWalkTest, LargeRequestsFrom1002Numbers) {
  // 1001 numbers still take the normal form. From 1002 the page changes, the password goes as
  // written behind passEncode=No, and "<" and ">" in the template become |VLRS_LT| and |VLRS_GT|.
  const SizeCase cases[] = {
      {1001, kPageSendBulk, false},
      {1002, kPageSendBulkLarge, true},
  };
  form->txtMsg.setText("Dear <b>#B#</b>");
  for (const auto& c : cases) {
    http->requests.clear();
    for (int r = 2; r <= c.numbers + 1; ++r) {
      number("A" + std::to_string(r), 9800000000 + r);
      text("B" + std::to_string(r), "n" + std::to_string(r));
    }
    rows(2, c.numbers + 1);
    EXPECT_TRUE(send());
    const auto request = onlySend();
    EXPECT_EQ(request.page, c.page) << c.numbers;
    EXPECT_EQ(CountNumbers(*Field(request.body, "mobilenumber")), static_cast<std::size_t>(c.numbers));
    if (c.plainPassword) {
      EXPECT_NE(request.body.find("&user=alice&passEncode=No&passwd=secret&ver=1.0&"), std::string::npos);
      EXPECT_EQ(Field(request.body, "message"), UrlEncode("Dear |VLRS_LT|b|VLRS_GT|#B#|VLRS_LT|/b|VLRS_GT|"));
    } else {
      EXPECT_NE(request.body.find("&user=alice&passwd=" + ExpectedPasswd() + "&ver=1.0&"), std::string::npos);
      EXPECT_FALSE(Field(request.body, "passEncode").has_value());
      EXPECT_EQ(Field(request.body, "message"), UrlEncode("Dear <b>#B#</b>"));
    }
    // One record per number, literal DEL between them and none after the last.
    const std::string cells = *Field(request.body, "MMCellData");
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\x7F'), c.numbers - 1);
    EXPECT_NE(cells.back(), '\x7F');
    EXPECT_EQ(ui->lastBox().text, std::to_string(c.numbers) + " SMS Messages Sent");
  }
}

TEST_F(RowWalkTest, NoNumberAtAllIsReportedAndSendsNothing) {
  rows(2, 4);
  // A run that finds no number still returns true, unlike the refused row ranges, which return
  // false.
  EXPECT_TRUE(send());
  EXPECT_TRUE(http->sends().empty());
  ASSERT_EQ(ui->boxes().size(), 1u);
  EXPECT_EQ(ui->lastBox().text,
            "0 SMS Messages Sent\nThere are no Mobilenumbers available in specified colum.");
  EXPECT_EQ(ui->lastBox().title, "DOZ_Izazureduru");
  EXPECT_EQ(form->focused(), &form->cmbMobileNumbersCell);
  expectCleanEnd();
}

TEST_F(RowWalkTest, EndRowReadsItsLeadingNumber) {
  for (int r = 2; r <= 6; ++r) number("A" + std::to_string(r), r);
  form->txtStartRow.setText(" 3 ");
  // The text after the number is ignored and 4.6 rounds up to 5, so rows 3 to 5 go.
  form->txtEndRow.setText("4.6 rows");
  send();
  EXPECT_EQ(Field(onlySend().body, "mobilenumber"), "3,4,5");
}

}  // namespace
}  // namespace vlrs::testing
