#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/date_time.h"
#include "ui/ui_port.h"

namespace vlrs {

// What the engines read of a send that its checks leave alone: the send goes on with them as given.
struct SendSettings {
  bool rowsFromList = false;  // the row-range text names the rows (else the start and end boxes)
  std::string rowsText;
  std::string mobileColumn;
  bool flash = false;
  std::int32_t deliveryReport = 0;
  std::int32_t priority = 0;
  std::int32_t notifyMe = 0;
  bool removeDuplicates = false;
  bool preview = false;
  // "Advance Options": one message per group of rows with the same value in groupColumn.
  bool grouped = false;
  std::string groupColumn;
  std::string header;
  std::string footer;
  // A per-row schedule: the columns of each row's moment and title, and how its dates read.
  std::string scheduleMomentColumn;
  std::string scheduleTitleColumn;
  bool dayFirst = false;
  // The scheduler title box as typed (the sends with one moment for all read it).
  std::string schedulerName;
};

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
  SendSettings settings;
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
  std::string startRow;
  std::string endRow;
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
  SendSettings settings;
};

// The preview shows at most this many rows past the start row.
inline constexpr std::string_view kPreviewNotAllowedText = "Preview Is Not Allowed For More Then 30,000 Rows";
// False when the start and end row texts are numbers more than that many rows apart.
bool PreviewAllowed(std::string_view startRow, std::string_view endRow);

bool SenderIdIsValid(std::string_view senderId, std::string_view senderIdList);

// The checks of "Send" after the workbook and login checks, in the order the form makes them: the
// sender ID, the row boxes, the message, then a fixed schedule's title, the clock and the moment.
std::variant<SendPlan, SendRefusal> PlanSend(const SendInputs& inputs, const LocalDateTime& now);

}  // namespace vlrs
