#pragma once
#include <optional>
#include <string>
#include <variant>

#include "base/date_time.h"
#include "ui/ui_port.h"

namespace vlrs {

// What "Send" reads from the send form before anything runs; a front end without the form (the
// command line) fills the same fields from its options.
struct SendInputs {
  std::string senderId;
  std::string senderIdList;  // the account's sender IDs, each preceded by ","
  bool rowRange = true;      // start and end row boxes (else the row-range text)
  std::string startRow;
  std::string endRow;
  std::string message;
  bool scheduled = false;
  bool dynamicSchedule = false;  // each row brings its own title and moment
  std::string scheduleTitle;
  std::optional<LocalDateTime> scheduleMoment;  // the picker's moment; nothing when it names none
  std::string filter;
};

// The controls a refusal puts the focus on.
enum class SendField { None, StartRow, EndRow, Message, ScheduleTitle, SchedulePicker };

// "Send" refused its inputs: the box to show and where the user goes next.
struct SendRefusal {
  std::string text;
  ui::Buttons buttons = ui::Buttons::OK;
  ui::Icon icon = ui::Icon::Information;
  std::string title = std::string(ui::kMessageTitle);
  SendField focus = SendField::None;
  bool clearField = false;  // the focused box held only blanks and is emptied
};

// The accepted inputs of a send, as the engines go on from them.
struct SendPlan {
  std::string message;
  std::string senderId;
  bool scheduled = false;
  bool dynamicSchedule = false;
  // A fixed schedule: the title, the minutes from now to the moment and the question that confirms
  // it; a dynamic one counts every row's moment from scheduleBase.
  std::string scheduleTitle;
  std::string scheduleMinutes;
  std::string confirmation;
  LocalDateTime scheduleBase;
  std::string filter;
};

bool SenderIdIsValid(std::string_view senderId, std::string_view senderIdList);

// The checks of "Send" after the workbook and login checks, in the order the form makes them: the
// sender ID, the row boxes, the message, then a fixed schedule's title, the clock and the moment.
std::variant<SendPlan, SendRefusal> PlanSend(const SendInputs& inputs, const LocalDateTime& now);

}  // namespace vlrs
