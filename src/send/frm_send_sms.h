#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "formkit/schedule_picker.h"
#include "host/host.h"
#include "send/send_engine.h"
#include "send/send_outcome.h"
#include "send/send_plan.h"
#include "send/send_switches.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// The form on which a bulk send is prepared: message template, rows, mobile-number column, sender
// ID, options and, in the expanded layout, grouping and scheduling. "Send" checks the input
// (PlanSend) and hands the accepted plan, with the form as the run's dialog, to the submission engine
// it was made with.
class frmSendSMS : public ui::Form {
 public:
  // Form heights in twips.
  static constexpr int kCompactHeight = 4260;
  static constexpr int kExpandedHeight = 6250;

  frmSendSMS(Context& ctx, std::shared_ptr<SendEngine> engine);
  ~frmSendSMS() override;

  Context& context() const { return ctx_; }

  // ---- Main area.
  ui::Frame MainFrame{*this, "MainFrame"};
  ui::TextBox txtMsg{*this, "txtMsg"};
  ui::ListBox lstExcelCells{*this, "lstExcelCells"};
  ui::Button cmdAddCellToSMS{*this, "cmdAddCellToSMS"};
  ui::CheckBox Check_DR{*this, "Check_DR"};
  ui::CheckBox ChkPreview{*this, "ChkPreview"};
  ui::CheckBox Check_Priority{*this, "Check_Priority"};
  ui::CheckBox Check_RemoveDuplicates{*this, "Check_RemoveDuplicates"};
  ui::CheckBox chkFlash{*this, "chkFlash"};
  ui::CheckBox chkAdvance{*this, "chkAdvance"};
  ui::CheckBox chkSetScheduler{*this, "chkSetScheduler"};
  ui::CheckBox chkBox_SaveMsg{*this, "chkBox_SaveMsg"};
  ui::ComboBox combo_display_MsgNames{*this, "combo_display_MsgNames", ui::ComboBox::Style::DropDownCombo};
  ui::Button btn_getTemplates{*this, "btn_getTemplates"};
  ui::TextBox txt_MsgName{*this, "txt_MsgName"};
  ui::Button SaveMsgText{*this, "SaveMsgText"};
  ui::Button btn_DeleteMsg{*this, "btn_DeleteMsg"};
  ui::OptionButton optRowRange{*this, "optRowRange", "Rows"};
  ui::TextBox txtStartRow{*this, "txtStartRow"};
  ui::Frame Frame3{*this, "Frame3"};
  ui::Label Label2{*this, "Label2"};
  ui::TextBox txtEndRow{*this, "txtEndRow"};
  ui::Frame senderID_Frame{*this, "senderID_Frame"};
  ui::Label Label10{*this, "Label10"};
  ui::ComboBox Combo_SenderID{*this, "Combo_SenderID", ui::ComboBox::Style::DropDownCombo};
  ui::Button cmd_GetSenderIDs{*this, "cmd_GetSenderIDs"};
  ui::OptionButton optRows{*this, "optRows", "Rows"};
  ui::TextBox txtRows{*this, "txtRows"};
  ui::Label Label6{*this, "Label6"};
  ui::ComboBox cmbMobileNumbersCell{*this, "cmbMobileNumbersCell", ui::ComboBox::Style::DropDownList};

  // ---- Side panel.
  ui::Frame Frame1{*this, "Frame1"};
  ui::WebBrowser WebBrowser1{*this, "WebBrowser1"};
  ui::Picture Image1{*this, "Image1"};
  ui::Label Label1{*this, "Label1"};
  ui::Picture Image2{*this, "Image2"};
  ui::Label Label5{*this, "Label5"};
  ui::Button cmdSend{*this, "cmdSend"};
  ui::Button cmdFilter{*this, "cmdFilter"};
  ui::Button cmdCancel{*this, "cmdCancel"};
  ui::Picture Image3{*this, "Image3"};
  ui::Label Label14{*this, "Label14"};
  ui::Label CompanyName{*this, "CompanyName"};

  // ---- Grouping area (expanded layout, left). The tab strip comes first so its frame lies on top.
  ui::TabStrip TabStrip_Grouping{*this, "TabStrip_Grouping"};
  ui::Frame frame_Grouping_Details{*this, "frame_Grouping_Details"};
  ui::Label Label8{*this, "Label8"};
  ui::TextBox txt_header{*this, "txt_header"};
  ui::Label Label9{*this, "Label9"};
  ui::TextBox txt_footer{*this, "txt_footer"};
  ui::Label lblColumnWise{*this, "lblColumnWise"};
  ui::ComboBox cmbColumnWise{*this, "cmbColumnWise", ui::ComboBox::Style::DropDownList};
  ui::CheckBox chkIncludeColumnText{*this, "chkIncludeColumnText"};

  // ---- Scheduler area (expanded layout, right).
  ui::TabStrip TabStrip_Scheduler{*this, "TabStrip_Scheduler"};
  ui::Frame frame_Scheduler_Details{*this, "frame_Scheduler_Details"};
  ui::Label Label3{*this, "Label3"};
  ui::TextBox txt_SchedulerName{*this, "txt_SchedulerName"};
  ui::CheckBox Chk_notifyme{*this, "Chk_notifyme"};
  ui::Label Label4{*this, "Label4"};
  ui::ComboBox combo_dd{*this, "combo_dd", ui::ComboBox::Style::DropDownCombo};
  ui::ComboBox combo_month{*this, "combo_month", ui::ComboBox::Style::DropDownCombo};
  ui::ComboBox combo_year{*this, "combo_year", ui::ComboBox::Style::DropDownCombo};
  ui::Label Label7{*this, "Label7"};
  ui::ComboBox combo_Times{*this, "combo_Times", ui::ComboBox::Style::DropDownCombo};
  ui::Frame frame_DynamicScheduler{*this, "frame_DynamicScheduler"};
  ui::Label Label11{*this, "Label11"};
  ui::ComboBox cmbSchedulerTitle{*this, "cmbSchedulerTitle", ui::ComboBox::Style::DropDownCombo};
  ui::Label Label12{*this, "Label12"};
  ui::ComboBox cmbSchedulerDateTime{*this, "cmbSchedulerDateTime", ui::ComboBox::Style::DropDownCombo};
  ui::Label Label13{*this, "Label13"};
  ui::ComboBox cmbDateTimeFormat{*this, "cmbDateTimeFormat", ui::ComboBox::Style::DropDownCombo};

  // ---- Form state (lives as long as the instance; reset by every load).
  // Set by ExcelObj; every workbook access of the form and its engines starts here. Not owned.
  Application* ExcelApp = nullptr;
  // Non-empty: "Send" runs the filtered send with it.
  std::string FilterFormula;
  // Template texts, index-aligned with the entries of combo_display_MsgNames.
  std::vector<std::string> MessageTemplates;
  // Minutes from now to the chosen moment of a fixed schedule, as decimal text.
  std::string ScheduleMinutes;
  // The account's sender IDs, each preceded by "," (",Alpha,Beta").
  std::string SenderIdList;
  // True while the "Dynamic Scheduler" tab is selected.
  bool IsDynamicSchedule = false;
  // Dynamic schedule: the moment "Send" was accepted; row moments are counted from it.
  LocalDateTime ScheduleBaseTime;
  // Title sent with a scheduled submission; empty for a dynamic schedule.
  std::string ScheduleTitle;

  // ---- Public methods.
  void ExcelObj(Application& app) { ExcelApp = &app; }
  // The submission engines over the form as it stands (CurrentPlan, unchecked); each gives the outcome
  // of its run (also kept in LastOutcome).
  SendOutcome SendSMS();
  SendOutcome SendFilterSMS(const std::string& formula);
  // What "Send" read from the controls, as PlanSend checks it.
  SendInputs Inputs() const;
  // "Send" with `inputs` instead of the controls' values: the same checks (PlanSend) and boxes, then
  // the engine. A front end without the form's controls (the command line) starts from Inputs() of the
  // opened form, so the account's sender IDs and the saved header and footer come with it.
  SendOutcome Send(const SendInputs& inputs);
  // The controls and form state as the engines take them, without the checks of "Send".
  SendPlan CurrentPlan() const;
  // How the last press of "Send" ended: refused by the checks, or the engine's outcome.
  SendOutcome LastOutcome;
  static bool IsLeapYear(std::int16_t year) { return SchedulePicker::IsLeapYear(year); }
  // The row list of a row-range text (see send/row_ranges.h); {0} marks invalid text.
  std::vector<std::int32_t> ParseRowRanges(std::string_view text) const;

  // ---- Event handlers.
  void cmdCancel_Click();
  void chkAdvance_Click();
  void chkSetScheduler_Click();
  void TabStrip_Scheduler_Click();
  void ChkPreview_Click();
  void optRowRange_Click();
  void optRows_Click();
  void cmbMobileNumbersCell_Click();
  void cmbColumnWise_Click();
  void cmbSchedulerTitle_Click();
  void cmbSchedulerDateTime_Click();
  void cmdAddCellToSMS_Click();
  void lstExcelCells_DblClick();
  void Label14_Click();
  void cmdSend_Click();
  void cmdFilter_Click();
  void combo_dd_Click();
  void combo_month_Click();
  void combo_year_Click();
  void SaveMsgText_Click();
  void btn_DeleteMsg_Click();
  void btn_getTemplates_Click();
  void cmd_GetSenderIDs_Click();
  void combo_display_MsgNames_Click();
  void chkBox_SaveMsg_Click();
  void txt_MsgName_Click();

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void Form_KeyPress(int& keyAscii) override;

 private:
  // Where btn_getTemplates goes when it is offered (twips, in its frame).
  static constexpr int kGetTemplatesLeft = 2760;
  static constexpr int kGetTemplatesTop = 1380;

  // Captions, tooltips, start states and geometry as designed; run again by a second load of the
  // same instance so each load starts from the design.
  void SetDesignState();
  void LayOutControls();
  void BindEvents();
  void FillColumnLists();
  void FillDayList(std::int16_t year, std::int16_t month);
  void LoadTemplatesAndSenderIds();
  void SelectColumnOnActiveSheet(std::string_view letters);
  void ShowResellerInfoPage();
  // Enables or disables the controls `s` keeps disabled while it is checked.
  void EnableControlsOf(SendSwitch s, bool enabled);
  // The login form, shown modally when nobody is logged in; true when someone is logged in afterwards.
  bool EnsureLoggedIn();
  // Shows a refusal of "Send" and puts the user where it points.
  void refuse(const SendRefusal& refusal);
  void ReportError(const std::exception& e);
  // What the engines read that the checks leave alone.
  SendSettings Settings() const;
  // Hands `plan` to the engine (the filtered send with a formula) and keeps the schedule it sent.
  SendOutcome Run(const SendPlan& plan, const std::string* formula);

  Context& ctx_;
  std::shared_ptr<SendEngine> engine_;
  SchedulePicker picker_;
  bool loadedBefore_ = false;
};

}  // namespace vlrs
