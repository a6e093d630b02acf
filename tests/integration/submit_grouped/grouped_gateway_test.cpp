// The grouped send from "Send" to the local gateway: which recipient gets which composed text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gateway/url_encode.h"
#include "gateway_fixture.h"

namespace vlrs::testing {
namespace {

using Received = std::vector<std::pair<std::string, std::string>>;

// One grouped send: the sheet rows, the three text parts that make up a message, and the messages
// and boxes expected, both in order.
struct GroupCase {
  const char* name;
  std::vector<std::vector<std::string>> rows;  // from row 2; columns A (number), B (group), C, D, E
  const char* line;
  const char* header;
  const char* footer;
  // How many OK answers are queued before the send; 0 where every text stays within 160
  // characters.
  int okAnswers;  // to the long-message question
  Received received;
  std::vector<std::string> boxes;
};

// The shorter group has 155 + 2 + 1 + 2 + 4 = 164 characters: this header, a line break, "c", a
// line break and "tail". It is a namespace constant, so the c_str() pointer kept in a case stays
// valid.
const std::string kLong(155, 'x');  // with the lines, each group passes 160 characters

class GroupedGatewayTest : public GatewaySendTest {
 protected:
  // These two settings choose the grouped engine with column B as the group, so the tests only
  // fill in the sheet and the texts.
  void SetUp() override {
    GatewaySendTest::SetUp();
    form->chkAdvance.setValue(1);
    form->cmbColumnWise.setText("B");
  }
};

// A group runs until a usable row has another value in column B. It goes to the number of its
// first usable row, and the lines of its rows are joined with CR LF between header and footer.
TEST_F(GroupedGatewayTest, EachGroupGoesToItsFirstNumberAsOneText) {
  // Groups follow row order, so X, X, Y, X gives three messages, not two. A row with an unusable
  // number, or with an empty number or group cell, is passed over and cannot close a group: in X,
  // (no number) Y, (no group), X the outer rows still join as "apples\r\nfigs". In "Item #C" the
  // single sign upsets the pairing of the signs that follow, so "#D# due" in the header also goes
  // out unfilled.
  const GroupCase cases[] = {
      {"equal values that are not adjacent form separate groups",
       {{"9800000002", "X", "apples"},
        {"9800000003", "X", "pears"},
        {"9800000004", "Y", "plums"},
        {"9800000005", "X", "figs"}},
       "#C#",
       "",
       "",
       0,
       {{"9800000002", "apples\r\npears"}, {"9800000004", "plums"}, {"9800000005", "figs"}},
       {"3 SMS Messages Sent"}},
      {"a group with different numbers goes to the first row's number only",
       {{"9800000002", "X", "apples"}, {"9811111111", "X", "pears"}},
       "#C#",
       "",
       "",
       0,
       {{"9800000002", "apples\r\npears"}},
       {"1 SMS Messages Sent"}},
      {"an empty cell removes its placeholder and the word before it, in lines, header and footer",
       {{"9800000002", "X", "apples", "5", "Ann"}, {"9800000003", "X", "pears", "", "Ann"}},
       "#C# due is #D#",
       "Dear #E#",
       "Call #D#",
       0,
       {{"9800000002", "Dear Ann\r\napples due is 5\r\npears due"}},
       {"1 SMS Messages Sent"}},
      {"header and footer take the values of the group's last row",
       {{"9800000002", "X", "apples", "5", "Ann"}, {"9800000003", "X", "pears", "7", "Bob"}},
       "#C# #D#",
       "Dear #E#",
       "Total #D#",
       0,
       {{"9800000002", "Dear Bob\r\napples 5\r\npears 7\r\nTotal 7"}},
       {"1 SMS Messages Sent"}},
      {"a row without a usable number is skipped; the next row's own group value decides its group",
       {{"9800000002", "X", "apples"},
        {"98-000-03", "X", "pears"},
        {"9800000004", "Y", "plums"},
        {"9800000005", "Y", "figs"}},
       "#C#",
       "",
       "",
       0,
       {{"9800000002", "apples"}, {"9800000004", "plums\r\nfigs"}},
       {"2 SMS Messages Sent"}},
      {"a skipped row within a group leaves the group whole",
       {{"9800000002", "X", "apples"}, {"abc", "X", "pears"}, {"9800000004", "X", "plums"}},
       "#C#",
       "",
       "",
       0,
       {{"9800000002", "apples\r\nplums"}},
       {"1 SMS Messages Sent"}},
      {"rows with an empty group or number cell split no group",
       {{"9800000002", "X", "apples"},
        {"", "Y", "pears"},
        {"9800000004", "", "plums"},
        {"9800000005", "X", "figs"}},
       "#C#",
       "",
       "",
       0,
       {{"9800000002", "apples\r\nfigs"}},
       {"1 SMS Messages Sent"}},
      {"an odd number of signs shifts the pairing into header and footer",
       {{"9800000002", "X", "apples", "5"}},
       "Item #C",
       "#D# due",
       "",
       0,
       {{"9800000002", "#D# due\r\nItem #C"}},
       {"1 SMS Messages Sent"}},
      {"a long group message asks once",
       {{"9800000002", "X", "a"}, {"9800000003", "X", "b"}, {"9800000004", "Y", "c"}},
       "#C#",
       kLong.c_str(),
       "tail",
       1,
       {{"9800000002", kLong + "\r\na\r\nb\r\ntail"}, {"9800000004", kLong + "\r\nc\r\ntail"}},
       {"SMS message contains more than 160 characters.\r\nWould you like to send more than 160 characters.",
        "2 SMS Messages Sent"}},
      {"a number list under 5 characters sends nothing",
       {{"123", "X", "apples"}},
       "#C#",
       "",
       "",
       0,
       {},
       {" 0 Messeges Sent!!!\n\nThere are no mobile numbers in specified range of records."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gateway().reset();
    ui->clearBoxes();
    sheet = app->newWorkbook(1).activeSheet();
    for (std::size_t i = 0; i < c.rows.size(); ++i) putRow(static_cast<int>(i) + 2, c.rows[i]);
    // Four entries starting at row 2 end at row 5, hence the size plus one.
    rows(2, static_cast<int>(c.rows.size()) + 1);
    form->txtMsg.setText(c.line);
    form->txt_header.setText(c.header);
    form->txt_footer.setText(c.footer);
    for (int i = 0; i < c.okAnswers; ++i) ui->queueAnswer(ui::Answer::OK);
    pressSend();

    // The box list also proves how often the long-message question came: two groups pass 160
    // characters, yet it may appear only once.
    EXPECT_EQ(boxTexts(), c.boxes);
    EXPECT_EQ(received(), c.received);
    if (c.received.empty()) {
      EXPECT_TRUE(nothingPosted());
    } else {
      // The grouped request leaves these four fields out, unlike the filtered one, whose body
      // carries IsConcatSMS=0.
      const std::string body = gateway().lastBody();
      EXPECT_EQ(body.find("IsConcatSMS"), std::string::npos);
      EXPECT_EQ(body.find("isDR"), std::string::npos);
      EXPECT_EQ(body.find("priority"), std::string::npos);
      EXPECT_EQ(body.find("passEncode"), std::string::npos);
      for (const auto& m : gateway().outbox()) EXPECT_EQ(m.at("page"), "SMS_Excel/SaveExcelData_V2.asp");
    }
    expectCleanEnd();
  }
}

TEST_F(GroupedGatewayTest, TheBodyCarriesOneTemplateAndEachGroupsWholeText) {
  putRow(2, {"9800000002", "X", "apples"});
  // The second number differs on purpose and must not appear as a recipient. The "&" tests the
  // encoding, since a raw one would end the form field early.
  putRow(3, {"9800000003", "X", "pears & plums"});
  rows(2, 3);
  form->txtMsg.setText("#C#");
  form->txt_header.setText("Hi");
  form->txt_footer.setText("");
  pressSend();
  // The whole group text travels as the value of a single column A, and the template is just "#A#"
  // (%23A%23). The number list ends each number with a line feed, even when there is only one. In
  // the literal below, \x01 ends where it should because "H" is no hex digit; a text starting with
  // a digit or a to f would be taken into the escape.
  const std::string head = "mobilenumber=9800000002\n&message=%23A%23&MMCellData=" +
                           UrlEncode("A\x01Hi\r\napples\r\npears & plums") + "&user=alice&passwd=";
  EXPECT_EQ(gateway().lastBody().substr(0, head.size()), head);
  EXPECT_EQ(received(), (Received{{"9800000002", "Hi\r\napples\r\npears & plums"}}));
}

// A fixed schedule goes to the scheduler page instead of the usual one, yet the result box still
// says "Sent". Only the outbox status shows that the message is waiting.
TEST_F(GroupedGatewayTest, AFixedScheduleSendsOneMomentAndTheTitleAsTyped) {
  putRow(2, {"9800000002", "X", "apples"});
  rows(2, 2);
  form->txtMsg.setText("#C#");
  form->chkSetScheduler.setValue(1);
  form->txt_SchedulerName.setText("Monthly dues");
  form->ScheduleMinutes = "90";
  // ScheduleTitle is not set here, so the title the gateway reports comes from the text box.
  form->SendSMS();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"1 SMS Messages Sent"});
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_EQ(outbox[0].at("page"), "SMS_Excel/SaveSchedulerData_Excel.asp");
  EXPECT_EQ(outbox[0].at("scheduler_name"), "Monthly dues");
  EXPECT_EQ(outbox[0].at("scheduled_after_minutes"), "90");
  EXPECT_EQ(outbox[0].at("status"), "scheduled");
}

}  // namespace
}  // namespace vlrs::testing
