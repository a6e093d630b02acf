#include <exception>
#include <string>
#include <variant>

#include "account/frm_login.h"
#include "base/date_time.h"
#include "base/number_text.h"
#include "base/text.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "send/send_plan.h"
#include "send/send_texts.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kFilterPrompt =
    "Enter Filter Formula.\n \nEx: #B# like 'Bas%' \n(All the specified rows of column B which starts with "
    "Bas "
    "will receive SMS.)\n\nNote: Date Format is 'MM/DD/YYYY' Ex:-#B#>'12/28/2009'";

}  // namespace

void frmSendSMS::cmdSend_Click() {
  LastOutcome = SendOutcome{};
  try {
    if (ExcelApp == nullptr || ExcelApp->activeWorkbook() == nullptr) {
      refuse(SendRefusal{std::string(kNoWorkbookText), ui::Buttons::OK, ui::Icon::Critical});
      return;
    }
    if (!EnsureLoggedIn()) return;
    const auto checked = PlanSend(Inputs(), ctx_.clock().now());
    if (const auto* refusal = std::get_if<SendRefusal>(&checked)) {
      refuse(*refusal);
      return;
    }
    const SendPlan& plan = std::get<SendPlan>(checked);
    if (plan.scheduled) {
      if (plan.dynamicSchedule) {
        // Each row brings its own title and moment; they are counted from now.
        ScheduleBaseTime = plan.scheduleBase;
        ScheduleTitle.clear();
      } else {
        ScheduleMinutes = plan.scheduleMinutes;
        if (ctx_.ui().messageBox(plan.confirmation, ui::Buttons::YesNo, ui::Icon::Information,
                                 ui::kMessageTitle) != ui::Answer::Yes) {
          LastOutcome.kind = SendOutcome::Kind::Cancelled;
          LastOutcome.box = plan.confirmation;
          return;
        }
        ScheduleTitle = plan.scheduleTitle;
      }
    }

    if (!plan.filter.empty()) {
      SendFilterSMS(plan.filter);
    } else {
      SendSMS();
    }
  } catch (const std::exception& e) {
    LastOutcome.kind = SendOutcome::Kind::Failed;
    LastOutcome.box = e.what();
    ReportError(e);
  }
}

SendInputs frmSendSMS::Inputs() const {
  SendInputs in;
  in.senderId = Combo_SenderID.text();
  in.senderIdList = SenderIdList;
  in.rowRange = optRowRange.value();
  in.startRow = txtStartRow.text();
  in.endRow = txtEndRow.text();
  in.message = txtMsg.text();
  in.scheduled = chkSetScheduler.checked();
  in.dynamicSchedule = IsDynamicSchedule;
  in.scheduleTitle = txt_SchedulerName.text();
  if (in.scheduled && !in.dynamicSchedule) in.scheduleMoment = picker_.ChosenMoment();
  in.filter = FilterFormula;
  return in;
}

void frmSendSMS::refuse(const SendRefusal& refusal) {
  LastOutcome.kind = SendOutcome::Kind::Refused;
  LastOutcome.box = refusal.text;
  ui::TextBox* box = nullptr;
  switch (refusal.focus) {
    case SendField::StartRow:
      box = &txtStartRow;
      break;
    case SendField::EndRow:
      box = &txtEndRow;
      break;
    case SendField::Message:
      box = &txtMsg;
      break;
    case SendField::ScheduleTitle:
      box = &txt_SchedulerName;
      break;
    case SendField::SchedulePicker:
    case SendField::None:
      break;
  }
  if (box != nullptr) {
    if (refusal.clearField) box->setText("");
    box->setFocus();
  }
  ctx_.ui().messageBox(refusal.text, refusal.buttons, refusal.icon, refusal.title);
  if (refusal.focus == SendField::SchedulePicker) picker_.SelectFirstYearAndCurrentMonth();
}

SendOutcome frmSendSMS::SendSMS() {
  LastOutcome = engine_->SendSMS(*this);
  return LastOutcome;
}

SendOutcome frmSendSMS::SendFilterSMS(const std::string& formula) {
  LastOutcome = engine_->SendFilterSMS(*this, formula);
  return LastOutcome;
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
