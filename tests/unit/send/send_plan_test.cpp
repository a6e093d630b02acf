// The checks of "Send" as one function from the form's inputs to a plan or a refusal: what the form
// and the command line both go through.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "send/row_ranges.h"
#include "send/send_plan.h"

namespace vlrs::testing {
namespace {

// The 30 seconds matter: they show up in the refusal text for a past moment, and they make the
// distance to a whole-minute schedule a fraction.
const LocalDateTime kNow{2026, 12, 18, 10, 2, 30};

// Baseline that passes the checks, so a case that changes one input is refused for that input
// alone. "Beta" is a complete entry of the comma-led ID list, and rows 2 to 5 are in order.
SendInputs Good() {
  SendInputs in;
  in.senderId = "Beta";
  in.senderIdList = ",Alpha,Beta";
  in.startRow = "2";
  in.endRow = "5";
  in.message = "Dear #B#";
  return in;
}

// One change to the baseline and the refusal expected for it. The change is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct RefusalCase {
  const char* label;
  void (*change)(SendInputs&);
  std::string text;
  SendField focus;
  bool cleared;
};

// Blank boxes are refused with clearField set, while boxes with a wrong value keep their text.
// "Bet" occurs inside ",Alpha,Beta", so a plain substring search would accept it; only a whole
// entry counts.
TEST(PlanSend, EachInputIsRefusedWithTheFormsBoxInTheFormsOrder) {
  const RefusalCase cases[] = {
      {"a piece of an ID", [](SendInputs& in) { in.senderId = "Bet"; }, "Invalid SenderID!!!",
       SendField::None, false},
      {"sender before rows",
       [](SendInputs& in) {
         // Both the sender and the start row are wrong here, and the sender's text must win, which
         // pins the order of the checks.
         in.senderId = "";
         in.startRow = "";
       },
       "Invalid SenderID!!!", SendField::None, false},
      {"blank start", [](SendInputs& in) { in.startRow = "  "; }, "Please enter start row",
       SendField::StartRow, true},
      {"text start", [](SendInputs& in) { in.startRow = "two"; }, "Start row should be numeric only",
       SendField::StartRow, false},
      {"zero end", [](SendInputs& in) { in.endRow = "0"; }, "End row should be greater than zero",
       SendField::EndRow, false},
      {"end before start", [](SendInputs& in) { in.endRow = "1.4"; },
       "End row should be greater than Start row", SendField::EndRow, false},
      {"blank message", [](SendInputs& in) { in.message = "   "; }, "Please enter message",
       SendField::Message, true},
      {"short title",
       [](SendInputs& in) {
         // "Short" has five characters, one below the minimum of six.
         in.scheduled = true;
         in.scheduleTitle = "Short";
       },
       "Scheduler Title Should Have Minimum 6 Characters.", SendField::ScheduleTitle, false},
      {"past moment",
       [](SendInputs& in) {
         in.scheduled = true;
         in.scheduleTitle = "Monthly dues";
         // This is two and a half minutes before kNow; the refusal quotes kNow itself, not the
         // moment that was chosen.
         in.scheduleMoment = LocalDateTime{2026, 12, 18, 10, 0, 0};
       },
       "Please Select Date & Time Greater Than '2026 December 18 10:02:30 AM'", SendField::SchedulePicker,
       false},
  };
  for (const RefusalCase& c : cases) {
    SendInputs in = Good();
    c.change(in);
    const auto result = PlanSend(in, kNow);
    ASSERT_TRUE(std::holds_alternative<SendRefusal>(result)) << c.label;
    const SendRefusal& r = std::get<SendRefusal>(result);
    EXPECT_EQ(r.text, c.text) << c.label;
    EXPECT_EQ(r.focus, c.focus) << c.label;
    EXPECT_EQ(r.clearField, c.cleared) << c.label;
  }
}

TEST(PlanSend, RowBoxesAreNotCheckedForARowRangeText) {
  SendInputs in = Good();
  // With rowRange off, the blank start row, refused in the table above, no longer stops the plan.
  in.rowRange = false;
  in.startRow = "";
  EXPECT_TRUE(std::holds_alternative<SendPlan>(PlanSend(in, kNow)));
}

TEST(PlanSend, AFixedScheduleGetsItsMinutesAndQuestionADynamicOneCountsFromNow) {
  SendInputs in = Good();
  in.scheduled = true;
  in.scheduleTitle = "Monthly dues";
  in.scheduleMoment = LocalDateTime{2026, 12, 18, 12, 5, 0};
  const auto fixed = std::get<SendPlan>(PlanSend(in, kNow));
  // From 10:02:30 to 12:05:00 is 122.5 minutes, and the plan must say 123, so the half minute is
  // not cut off.
  EXPECT_EQ(fixed.scheduleMinutes, "123");
  EXPECT_EQ(fixed.scheduleTitle, "Monthly dues");
  EXPECT_EQ(fixed.confirmation,
            "Are You Sure You Want To Set Scheculer On \n'Friday 18 December 2026 12:05 PM'");

  in.dynamicSchedule = true;
  // A dynamic schedule needs no moment: the plan carries the current time as its base and leaves
  // the minutes empty.
  in.scheduleMoment.reset();
  const auto dynamic = std::get<SendPlan>(PlanSend(in, kNow));
  EXPECT_TRUE(dynamic.dynamicSchedule);
  EXPECT_EQ(dynamic.scheduleBase, kNow);
  EXPECT_EQ(dynamic.scheduleMinutes, "");
}

TEST(ReadRowChoice, TheEndRowReadsItsLeadingNumberTheStartMustBeANumber) {
  // In span mode the end row "7 rows" yields 7, but a start row that is not a number throws
  // instead of returning an empty result.
  const auto span = ReadRowChoice(false, "", " 2.5 ", "7 rows");
  ASSERT_TRUE(span);
  EXPECT_EQ(span->first, 2);
  EXPECT_EQ(span->last, 7);
  EXPECT_THROW(ReadRowChoice(false, "", "x", "7"), std::exception);
  // In list mode the start and end texts are ignored, so "x" does no harm; "2-4" expands to 2, 3,
  // 4 before 9 is added.
  const auto list = ReadRowChoice(true, " 2-4, 9 ", "x", "");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rows, (std::vector<std::int32_t>{2, 3, 4, 9}));
  EXPECT_FALSE(ReadRowChoice(true, "  ", "", ""));
  // An empty item between commas voids the whole list, not just that item.
  EXPECT_FALSE(ReadRowChoice(true, "2,,5", "", ""));
}

}  // namespace
}  // namespace vlrs::testing
