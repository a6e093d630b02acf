// The row-wise send against the local gateway: a Cancel that comes after the last row that polls it,
// and per-row scheduler titles and sender IDs that Windows-1252 cannot carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway_fixture.h"

namespace vlrs::testing {
namespace {

class RowWiseFixesTest : public GatewaySendTest {
 protected:
  void SetUp() override {
    GatewaySendTest::SetUp();
    for (int r = 2; r <= 14; ++r) putRow(r, {std::to_string(9800000000 + r), "name" + std::to_string(r)});
    form->txtMsg.setText("Hi #B#");
  }

  // Presses Cancel when the progress window shows `label`.
  void cancelAt(const std::string& label) {
    ui->setPumpHook([this, label] {
      if (!ctx.isFormLoaded<frmDisplay>()) return;
      frmDisplay& d = ctx.form<frmDisplay>();
      if (d.Label1.caption() == label) d.Cancel_Process_Click();
    });
  }
};

struct CancelCase {
  int first;
  int last;
  const char* label;
};

TEST_F(RowWiseFixesTest, CancelAfterTheLastPolledRowStillSendsNothing) {
  const CancelCase cases[] = {
      // No row of 2 to 4 ends in 0 or 5: the walk never polls.
      {2, 4, "Please wait - sending SMS messages"},
      {11, 14, "Please wait - sending SMS messages"},
      // Pressed after row 10 was polled, noticed before posting.
      {8, 13, "Please wait - Sending SMS..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last) + " at " + c.label);
    gateway().reset();
    ui->clearBoxes();
    rows(c.first, c.last);
    cancelAt(c.label);
    pressSend();
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(nothingPosted());
    EXPECT_TRUE(gateway().outbox().empty());
    expectCleanEnd();
  }
  // Without a press the same runs send.
  ui->setPumpHook({});
  rows(2, 4);
  pressSend();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"3 SMS Messages Sent"});
}

TEST_F(RowWiseFixesTest, TitlesAndSenderIdsTheGatewayCannotCarryAreRefused) {
  rows(2, 4);
  schedulePerRow("D", "E", 1);
  ASSERT_FALSE(HasFatalFailure());
  for (int r = 2; r <= 4; ++r) {
    sheet->setValue({r, 4}, CellValue::Date({2026, 12, 19, 10, 0, 0}));
    sheet->setLiteralText({r, 5}, "Reminder");
  }
  sheet->setLiteralText({3, 5}, "Reminder \xE2\x9C\x93");
  pressSend();
  EXPECT_EQ(boxTexts(),
            std::vector<std::string>{
                "Scheduler title contains a character that cannot be sent (U+2713 '\xE2\x9C\x93') for "
                "the row(3)."});
  EXPECT_TRUE(nothingPosted());
  expectCleanEnd();

  // One of the account's IDs that the code page cannot carry (it would arrive as "?").
  ui->clearBoxes();
  sheet->setLiteralText({3, 5}, "Reminder");
  form->SenderIdList = ",\xCE\xA9mega";
  form->Combo_SenderID.setText("\xCE\xA9mega");
  pressSend();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{
                            "Sender ID contains a character that cannot be sent (U+03A9 '\xCE\xA9')."});
  EXPECT_TRUE(nothingPosted());
  expectCleanEnd();

  // Both fine: all three are scheduled.
  ui->clearBoxes();
  form->Combo_SenderID.setText("VuzaDOZ");
  pressSend();
  EXPECT_EQ(boxTexts(), std::vector<std::string>{"3 SMS Messages Scheduled Successfully"});
  const auto outbox = gateway().outbox();
  ASSERT_EQ(outbox.size(), 3u);
  EXPECT_EQ(outbox[1].at("scheduler_name"), "Reminder");
}

}  // namespace
}  // namespace vlrs::testing
