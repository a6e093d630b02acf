#include <exception>
#include <string>

#include "account/frm_login.h"
#include "base/date_time.h"
#include "base/number_text.h"
#include "base/text.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "send/send_texts.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kConfirmationFormat = "dddd dd mmmm yyyy hh:mm AM/PM";
constexpr std::string_view kFilterPrompt =
    "Enter Filter Formula.\n \nEx: #B# like 'Bas%' \n(All the specified rows of column B which starts with "
    "Bas "
    "will receive SMS.)\n\nNote: Date Format is 'MM/DD/YYYY' Ex:-#B#>'12/28/2009'";

// "Please Select Date & Time Greater Than '2026 December 18 10:23:45 AM'": year, month name and day,
// then the system's text of now from its first blank on (the time).
std::string PastMomentText(const LocalDateTime& now) {
  const std::string system = SystemDateTimeText(now);
  const std::size_t blank = system.find(' ');
  // At midnight the system text is the date alone and there is no time to add.
  const std::string time = blank == std::string::npos ? std::string() : system.substr(blank);
  return "Please Select Date & Time Greater Than '" + std::to_string(now.year) + " " + MonthName(now.month) +
         " " + std::to_string(now.day) + time + "'";
}

struct RowBox {
  ui::TextBox& box;
  std::string_view emptyText;
  std::string_view notNumericText;
  std::string_view notPositiveText;
};

// The checks of one row box; the number on success.
std::optional<double> CheckRowBox(const RowBox& row, ui::Ui& ui) {
  const std::string text = Trim(row.box.text());
  if (text.empty()) {
    row.box.setText("");
    row.box.setFocus();
    ui.info(row.emptyText);
    return std::nullopt;
  }
  const auto number = ParseNumber(text);
  if (!number) {
    row.box.setFocus();
    ui.info(row.notNumericText);
    return std::nullopt;
  }
  if (!(*number > 0)) {
    row.box.setFocus();
    ui.info(row.notPositiveText);
    return std::nullopt;
  }
  return number;
}

}  // namespace

void frmSendSMS::cmdSend_Click() {
  try {
    if (ExcelApp == nullptr || ExcelApp->activeWorkbook() == nullptr) {
      ctx_.ui().critical(kNoWorkbookText);
      return;
    }
    if (!EnsureLoggedIn()) return;
    if (!SenderIdIsValid(Combo_SenderID.text())) {
      ctx_.ui().info("Invalid SenderID!!!");
      return;
    }
    if (optRowRange.value() && !CheckRowBoxes()) return;
    if (Trim(txtMsg.text()).empty()) {
      txtMsg.setText("");
      txtMsg.setFocus();
      ctx_.ui().info("Please enter message");
      return;
    }
    if (chkSetScheduler.checked()) {
      if (IsDynamicSchedule) {
        // Each row brings its own title and moment; they are counted from now.
        ScheduleBaseTime = ctx_.clock().now();
        ScheduleTitle.clear();
      } else if (!AcceptFixedSchedule()) {
        return;
      }
    }

    if (!FilterFormula.empty()) {
      const std::string formula = FilterFormula;
      SendFilterSMS(formula);
    } else {
      SendSMS();
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

bool frmSendSMS::SenderIdIsValid(std::string_view senderId) const {
  // Only a whole entry counts: a piece of an ID or an empty text is no sender the account owns.
  if (senderId == kDefaultSenderId) return true;
  const std::string_view list = SenderIdList;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view entry = list.substr(start, end - start);
    if (!entry.empty() && entry == senderId) return true;
    start = end + 1;
  }
  return false;
}

bool frmSendSMS::CheckRowBoxes() {
  ui::Ui& ui = ctx_.ui();
  const auto start = CheckRowBox({txtStartRow, "Please enter start row", "Start row should be numeric only",
                                  "Start row should be greater than zero"},
                                 ui);
  if (!start) return false;
  const auto end = CheckRowBox({txtEndRow, "Please enter end row", "End row should be numeric only",
                                "End row should be greater than zero"},
                               ui);
  if (!end) return false;
  if (RoundHalfEven(*start) > RoundHalfEven(*end)) {
    txtEndRow.setFocus();
    ui.info("End row should be greater than Start row");
    return false;
  }
  return true;
}

bool frmSendSMS::AcceptFixedSchedule() {
  ui::Ui& ui = ctx_.ui();
  if (CharCount(txt_SchedulerName.text()) < 6) {
    ui.messageBox("Scheduler Title Should Have Minimum 6 Characters.", ui::Buttons::OK, ui::Icon::None, "");
    txt_SchedulerName.setFocus();
    return false;
  }
  const LocalDateTime now = ctx_.clock().now();
  if (now.year < kEarliestScheduleYear) {
    ui.info("Please Correct Your System Clock And Submit Again.");
    return false;
  }
  const auto moment = picker_.ChosenMoment();
  if (!moment || *moment <= now) {
    ui.info(PastMomentText(now));
    picker_.SelectFirstYearAndCurrentMonth();
    return false;
  }
  const std::int64_t minutes = MinuteBoundaries(now, *moment);
  ScheduleMinutes = std::to_string(minutes);
  const std::string question = "Are You Sure You Want To Set Scheculer On \n'" +
                               FormatDateTime(AddMinutes(now, minutes), kConfirmationFormat) + "'";
  if (ui.messageBox(question, ui::Buttons::YesNo, ui::Icon::Information, ui::kMessageTitle) !=
      ui::Answer::Yes) {
    return false;
  }
  ScheduleTitle = txt_SchedulerName.text();
  return true;
}

bool frmSendSMS::SendSMS() {
  SendEngine* engine = ctx_.service<SendEngine>();
  return engine != nullptr && engine->SendSMS(*this);
}

bool frmSendSMS::SendFilterSMS(const std::string& formula) {
  SendEngine* engine = ctx_.service<SendEngine>();
  return engine != nullptr && engine->SendFilterSMS(*this, formula);
}

void frmSendSMS::cmdFilter_Click() {
  try {
    // Cancel gives no answer and so removes the filter.
    FilterFormula = ctx_.ui().inputBox(kFilterPrompt, ui::kMessageTitle, FilterFormula).value_or("");
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

}  // namespace vlrs
