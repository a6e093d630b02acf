/*
 * Turns what was typed for a send into either a plan the engines can run or a single refusal.
 * PlanSend makes its checks in a fixed order and returns at the first that fails, so the user
 * hears of one problem at a time. The row and schedule checkers hand back a refusal or nothing,
 * and the schedule checker also fills its part of the plan. The caller passes in the current
 * moment, and that one value serves the clock check, the comparison and the minute count alike.
 */
#include "send/send_plan.h"

#include <cstdint>

#include "base/number_text.h"
#include "base/text.h"
#include "formkit/schedule_picker.h"
#include "send/send_texts.h"

namespace vlrs {

namespace {

constexpr std::string_view kConfirmationFormat = "dddd dd mmmm yyyy hh:mm AM/PM";

// "Please Select Date & Time Greater Than '2026 December 18 10:23:45 AM'": year, month name and day,
// then the system's text of now from its first blank on (the time).
std::string PastMomentText(const LocalDateTime& now) {
  const std::string system = SystemDateTimeText(now);
  const std::size_t blank = system.find(' ');
  // At midnight the system text is the date alone and there is no time to add.
  const std::string time = blank == std::string::npos ? std::string() : system.substr(blank);
  // `time` still begins with its blank, so no separator is added after the day.
  return "Please Select Date & Time Greater Than '" + std::to_string(now.year) + " " + MonthName(now.month) +
         " " + std::to_string(now.day) + time + "'";
}

SendRefusal Refusal(std::string_view text, SendField focus, bool clearField = false) {
  SendRefusal r;
  r.text = std::string(text);
  r.focus = focus;
  r.clearField = clearField;
  return r;
}

struct RowBox {
  std::string_view text;
  SendField field;
  std::string_view emptyText;
  std::string_view notNumericText;
  std::string_view notPositiveText;
};

// The checks of one row box: the number, or the refusal.
std::variant<double, SendRefusal> CheckRowBox(const RowBox& row) {
  const std::string text = Trim(row.text);
  if (text.empty()) return Refusal(row.emptyText, row.field, true);
  const auto number = ParseNumber(text);
  if (!number) return Refusal(row.notNumericText, row.field);
  // Negating the comparison refuses a NaN as well, since NaN compares false with everything.
  if (!(*number > 0)) return Refusal(row.notPositiveText, row.field);
  return *number;
}

std::optional<SendRefusal> CheckRowBoxes(const SendInputs& in) {
  const auto start =
      CheckRowBox({in.startRow, SendField::StartRow, "Please enter start row",
                   "Start row should be numeric only", "Start row should be greater than zero"});
  // The start box is settled before the end box is read: with both empty, the user is sent to the
  // start row.
  if (const auto* r = std::get_if<SendRefusal>(&start)) return *r;
  const auto end = CheckRowBox({in.endRow, SendField::EndRow, "Please enter end row",
                                "End row should be numeric only", "End row should be greater than zero"});
  if (const auto* r = std::get_if<SendRefusal>(&end)) return *r;
  // The bounds are compared as rounded rows. 2.5 to 2 passes because both become 2, while 3.5 to 3
  // is refused as 4 to 3. Equal rows pass and name a single row.
  if (RoundHalfEven(std::get<double>(start)) > RoundHalfEven(std::get<double>(end))) {
    return Refusal("End row should be greater than Start row", SendField::EndRow);
  }
  return std::nullopt;
}

// A fixed schedule's checks; on success the plan gets its minutes and confirmation question.
std::optional<SendRefusal> CheckFixedSchedule(const SendInputs& in, const LocalDateTime& now,
                                              SendPlan& plan) {
  if (CharCount(in.scheduleTitle) < 6) {
    SendRefusal r = Refusal("Scheduler Title Should Have Minimum 6 Characters.", SendField::ScheduleTitle);
    r.icon = ui::Icon::None;
    r.title.clear();
    return r;
  }
  // This comes before the moment is compared, because a clock set far back would make past moments
  // look like future ones.
  if (now.year < kEarliestScheduleYear) {
    return Refusal("Please Correct Your System Clock And Submit Again.", SendField::None);
  }
  // The empty test must stay first, as the dereference needs a value. A moment equal to now is
  // refused too.
  if (!in.scheduleMoment || *in.scheduleMoment <= now) {
    return Refusal(PastMomentText(now), SendField::SchedulePicker);
  }
  const std::int64_t minutes = MinuteBoundaries(now, *in.scheduleMoment);
  plan.scheduleMinutes = std::to_string(minutes);
  // The question shows now plus the counted minutes, not the picked moment, so the user confirms
  // what the plan's minute count really leads to.
  plan.confirmation = "Are You Sure You Want To Set Scheculer On \n'" +
                      FormatDateTime(AddMinutes(now, minutes), kConfirmationFormat) + "'";
  plan.scheduleTitle = in.scheduleTitle;
  return std::nullopt;
}

}  // namespace

bool PreviewAllowed(std::string_view startRow, std::string_view endRow) {
  constexpr int kPreviewRowLimit = 30000;
  const auto start = ParseNumber(startRow);
  const auto end = ParseNumber(endRow);
  // A distance of exactly the limit passes: 1 to 30001 is allowed, 1 to 30002 is not. A text that
  // is no number does not block the preview.
  return !(start && end && *end - *start > kPreviewRowLimit);
}

bool SenderIdIsValid(std::string_view senderId, std::string_view list) {
  // Only a whole entry counts: a piece of an ID or an empty text is no sender the account owns.
  if (senderId == kDefaultSenderId) return true;
  std::size_t start = 0;
  // With ",AB,CD" the entries are "", "AB" and "CD", and the leading empty one is skipped. After
  // the last entry `start` becomes size + 1, which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(start, end - start);
    if (!entry.empty() && entry == senderId) return true;
    start = end + 1;
  }
  return false;
}

std::variant<SendPlan, SendRefusal> PlanSend(const SendInputs& in, const LocalDateTime& now) {
  if (!SenderIdIsValid(in.senderId, in.senderIdList)) return Refusal("Invalid SenderID!!!", SendField::None);
  if (in.rowRange) {
    if (auto refusal = CheckRowBoxes(in)) return *refusal;
  }
  // Trimming serves the test only; the plan keeps the message with its blanks as typed.
  if (Trim(in.message).empty()) return Refusal("Please enter message", SendField::Message, true);

  SendPlan plan;
  plan.message = in.message;
  plan.senderId = in.senderId;
  plan.filter = in.filter;
  plan.startRow = in.startRow;
  plan.endRow = in.endRow;
  plan.settings = in.settings;
  plan.scheduled = in.scheduled;
  // The per-row flag counts only together with `scheduled`, so one left set on an unscheduled send
  // has no effect.
  plan.dynamicSchedule = in.scheduled && in.dynamicSchedule;
  if (plan.dynamicSchedule) {
    plan.scheduleBase = now;
  } else if (plan.scheduled) {
    if (auto refusal = CheckFixedSchedule(in, now, plan)) return *refusal;
  }
  return plan;
}

}  // namespace vlrs
