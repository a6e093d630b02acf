/*
 * Takes a press of "Send" from the controls to the submission engine. Inputs reads the controls,
 * Send puts them through PlanSend, and then either refuse shows the objection or Run hands the
 * accepted plan to the engine with a FormDialog wrapped around this form. SendSMS and
 * SendFilterSMS skip the checks and go straight to Run with CurrentPlan. LastOutcome holds the
 * result, while ScheduleMinutes, ScheduleTitle and ScheduleBaseTime carry the schedule from an
 * accepted send to a later CurrentPlan.
 */
#include <exception>
#include <string>
#include <variant>

#include "account/frm_login.h"
#include "base/date_time.h"
#include "base/number_text.h"
#include "base/text.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "send/send_plan.h"
#include "send/send_texts.h"
#include "send/ui_send_dialog.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kFilterPrompt =
    "Enter Filter Formula.\n \nEx: #B# like 'Bas%' \n(All the specified rows of column B which starts with "
    "Bas "
    "will receive SMS.)\n\nNote: Date Format is 'MM/DD/YYYY' Ex:-#B#>'12/28/2009'";

// The send form as the engines see it during a run.
class FormDialog final : public UiSendDialog {
 public:
  FormDialog(frmSendSMS& form, Context& ctx) : UiSendDialog(ctx), form_(form) {}
  // Looked up again on each call, so the engine gets the sheet active at that moment; null until
  // ExcelObj has set the application.
  Sheet* activeSheet() override {
    return form_.ExcelApp != nullptr ? form_.ExcelApp->activeSheet() : nullptr;
  }
  // The answer is the login state after the modal form closes, so dismissing it without logging in
  // gives false.
  bool logIn() override {
    context().ui().showModal(context().form<frmLogin>());
    return context().state.IsLoggedIn;
  }
  bool confirmPreview() override { return ShowPreview(context()); }
  void hideForm() override { form_.hide(); }
  void showForm() override { context().ui().showModeless(form_); }
  void focusRows() override { form_.txtRows.setFocus(); }
  void focusMobileColumn() override { form_.cmbMobileNumbersCell.setFocus(); }

 private:
  frmSendSMS& form_;
};

}  // namespace

void frmSendSMS::cmdSend_Click() {
  Send(Inputs());
}

SendOutcome frmSendSMS::Send(const SendInputs& inputs) {
  // Reset first, so an early return such as a declined login does not report the outcome of the
  // previous run.
  LastOutcome = SendOutcome{};
  // Done ahead of the checks, so both texts stay in the boxes even when the send is then refused.
  if (inputs.settings.grouped) {
    // The form keeps the header and footer a grouped send was given, for the next one.
    txt_header.setText(inputs.settings.header);
    txt_footer.setText(inputs.settings.footer);
  }
  try {
    // Checked before the login, so nobody is asked to log in when there is no workbook to send
    // from.
    if (ExcelApp == nullptr || ExcelApp->activeWorkbook() == nullptr) {
      refuse(SendRefusal{std::string(kNoWorkbookText), ui::Buttons::OK, ui::Icon::Critical});
      return LastOutcome;
    }
    if (!EnsureLoggedIn()) return LastOutcome;
    const auto checked = PlanSend(inputs, ctx_.clock().now());
    if (const auto* refusal = std::get_if<SendRefusal>(&checked)) {
      refuse(*refusal);
      return LastOutcome;
    }
    const SendPlan& plan = std::get<SendPlan>(checked);
    if (plan.scheduled) {
      if (plan.dynamicSchedule) {
        // Each row brings its own title and moment; they are counted from now.
        ScheduleBaseTime = plan.scheduleBase;
        ScheduleTitle.clear();
      } else {
        // The minutes are stored before the question and the title only after a Yes; answering No
        // ends the send as Cancelled with the question text as its box.
        ScheduleMinutes = plan.scheduleMinutes;
        if (ctx_.ui().messageBox(plan.confirmation, ui::Buttons::YesNo, ui::Icon::Information,
                                 ui::kMessageTitle) != ui::Answer::Yes) {
          LastOutcome.kind = SendOutcome::Kind::Cancelled;
          LastOutcome.box = plan.confirmation;
          return LastOutcome;
        }
        ScheduleTitle = plan.scheduleTitle;
      }
    }

    // A null formula is what makes Run choose the plain send, so an empty filter must not be
    // passed on as a pointer to an empty string.
    return Run(plan, plan.filter.empty() ? nullptr : &plan.filter);
  } catch (const std::exception& e) {
    LastOutcome.kind = SendOutcome::Kind::Failed;
    LastOutcome.box = e.what();
    ReportError(e);
  }
  return LastOutcome;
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
  // The picker is asked only for a fixed schedule; otherwise scheduleMoment keeps its default.
  if (in.scheduled && !in.dynamicSchedule) in.scheduleMoment = picker_.ChosenMoment();
  in.filter = FilterFormula;
  in.settings = Settings();
  return in;
}

SendSettings frmSendSMS::Settings() const {
  SendSettings o;
  o.rowsFromList = optRows.value();
  o.rowsText = txtRows.text();
  o.mobileColumn = cmbMobileNumbersCell.text();
  // Boxes compared with 1 become plain yes/no settings, whereas Check_DR, Check_Priority and
  // Chk_notifyme hand over their value as it is.
  o.flash = chkFlash.value() == 1;
  o.deliveryReport = Check_DR.value();
  o.priority = Check_Priority.value();
  o.notifyMe = Chk_notifyme.value();
  o.removeDuplicates = Check_RemoveDuplicates.value() == 1;
  o.preview = ChkPreview.value() == 1;
  o.grouped = chkAdvance.value() == 1;
  o.groupColumn = cmbColumnWise.text();
  o.header = txt_header.text();
  o.footer = txt_footer.text();
  o.scheduleMomentColumn = cmbSchedulerDateTime.text();
  o.scheduleTitleColumn = cmbSchedulerTitle.text();
  // Only the first entry of the format list means day first; any other entry, or no selection,
  // gives false.
  o.dayFirst = cmbDateTimeFormat.listIndex() == 0;
  o.schedulerName = txt_SchedulerName.text();
  return o;
}

// Title, minutes and base time come from the form state left by the last send, not from the
// scheduler controls, so they are only as current as that send.
SendPlan frmSendSMS::CurrentPlan() const {
  SendPlan plan;
  plan.startRow = txtStartRow.text();
  plan.endRow = txtEndRow.text();
  plan.message = txtMsg.text();
  plan.senderId = Combo_SenderID.text();
  plan.scheduled = chkSetScheduler.value() == 1;
  plan.dynamicSchedule = IsDynamicSchedule;
  plan.scheduleTitle = ScheduleTitle;
  plan.scheduleMinutes = ScheduleMinutes;
  plan.scheduleBase = ScheduleBaseTime;
  plan.filter = FilterFormula;
  plan.settings = Settings();
  return plan;
}

// A non-null formula selects the filtered send, even if it is empty. The dialog lives on the
// stack, so the engine must not use it after the call returns.
SendOutcome frmSendSMS::Run(const SendPlan& plan, const std::string* formula) {
  FormDialog dialog(*this, ctx_);
  LastOutcome =
      formula != nullptr ? engine_->SendFilterSMS(plan, dialog, *formula) : engine_->SendSMS(plan, dialog);
  // A per-row schedule is known only once the engine has gone through the rows; it replaces the
  // form's minutes and title, so CurrentPlan then gives what was sent.
  if (LastOutcome.perRowSchedule) {
    ScheduleMinutes = LastOutcome.perRowSchedule->minutes;
    ScheduleTitle = LastOutcome.perRowSchedule->titles;
  }
  return LastOutcome;
}

// Records the refusal, then sets the focus before the box appears, so the user is already in the
// right field when it closes. The schedule picker is adjusted only after the box has been closed.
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
  return Run(CurrentPlan(), nullptr);
}

SendOutcome frmSendSMS::SendFilterSMS(const std::string& formula) {
  return Run(CurrentPlan(), &formula);
}

// The current formula is offered for editing and only stored here; the next "Send" applies it.
// Confirming an empty text also removes the filter, since Send treats an empty formula as none.
void frmSendSMS::cmdFilter_Click() {
  try {
    // Cancel gives no answer and so removes the filter.
    FilterFormula = ctx_.ui().inputBox(kFilterPrompt, ui::kMessageTitle, FilterFormula).value_or("");
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

}  // namespace vlrs
