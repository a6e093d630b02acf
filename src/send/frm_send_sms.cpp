/*
 * Runs the window that sends SMS to numbers from worksheet rows: it restores the design, loads the
 * lists, reacts to the switches and helps to write the message. SetDesignState runs in the
 * constructor and again before a repeated load. Form_Load then fills the lists, loads templates
 * when credentials are present, and shows the reseller page only after a login. The handlers share
 * IsDynamicSchedule, FilterFormula and ExcelApp, which a reset returns to false, empty and null.
 * Failures while loading or switching options end in ReportError, whereas the worksheet column
 * aids swallow theirs.
 */
#include "send/frm_send_sms.h"

#include <exception>
#include <stdexcept>

#include "account/frm_login.h"
#include "base/column_letters.h"
#include "base/number_text.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "gateway/url_encode.h"
#include "send/row_ranges.h"
#include "send/send_engine.h"
#include "send/send_texts.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

// The values are written as 0xRRGGBB: yellow has full red and green, dark blue only a
// half-strength blue byte.
constexpr ui::Color kWhite = 0xFFFFFF;
constexpr ui::Color kYellow = 0xFFFF00;
constexpr ui::Color kDarkBlue = 0x000080;
constexpr std::string_view kResellerInfoPath = "/sms_excel/excel_resellerInfo.asp";

// Sets both texts at once. Leaving out the tooltip writes an empty one, so a reset also removes a
// tooltip that a handler had set, such as the one on Label5.
void Caption(ui::Control& c, std::string_view caption, std::string_view toolTip = {}) {
  c.setCaption(std::string(caption));
  c.setToolTip(std::string(toolTip));
}

}  // namespace

frmSendSMS::frmSendSMS(Context& ctx, std::shared_ptr<SendEngine> engine)
    : ui::Form("frmSendSMS"),
      ctx_(ctx),
      engine_(std::move(engine)),
      picker_(ctx, {combo_dd, combo_month, combo_year, &combo_Times}) {
  // The check reads the member because the parameter has already been moved from and is null by
  // now.
  if (!engine_) throw std::invalid_argument("the send form needs a send engine");
  SetDesignState();
}

// Registers how the form is made. The maker holds the engine and hands a copy of the shared
// pointer to each form it creates, so they all work with one engine, which lives as long as the
// maker or a form still holds it.
void UseSendEngine(Context& ctx, std::shared_ptr<SendEngine> engine) {
  ctx.setFormMaker<frmSendSMS>(
      [engine = std::move(engine)](Context& c) { return std::make_unique<frmSendSMS>(c, engine); });
}

frmSendSMS::~frmSendSMS() = default;

// Brings the controls and the form state back to their starting values, for a new instance as well
// as a repeated load. State added to the form later needs a reset here too, or it carries over
// from one load to the next.
void frmSendSMS::SetDesignState() {
  // Handlers stay unbound while the design is restored, so no rule runs on the way.
  for (ui::Control* c : controls()) {
    c->onClick = nullptr;
    c->onDblClick = nullptr;
    c->onChange = nullptr;
    c->onGotFocus = nullptr;
  }
  // Starting from everything visible and enabled undoes whatever the option switches disabled, so
  // the lines below name only the exceptions.
  for (ui::Control* c : controls()) {
    c->setVisible(true);
    c->setEnabled(true);
  }
  // Form_Load appends to these lists without looking at what they hold, so a repeated load would
  // list every column letter twice if they were not emptied here.
  for (ui::ComboBox* list :
       {&combo_display_MsgNames, &Combo_SenderID, &cmbMobileNumbersCell, &cmbColumnWise, &cmbSchedulerTitle,
        &cmbSchedulerDateTime, &cmbDateTimeFormat, &combo_dd, &combo_month, &combo_year, &combo_Times}) {
    list->clear();
  }
  lstExcelCells.clear();

  setCaption("Send English SMS ");
  setKeyPreview(true);
  setHeight(kCompactHeight);
  LayOutControls();

  // Main area.
  Caption(MainFrame, "Enter SMS Text Message(Msg)");
  txtMsg.setMultiLine(true);
  txtMsg.setText("");
  txtMsg.setToolTip("Enter SMS Text Message");
  Caption(optRowRange, "Start Row ");
  optRowRange.setValue(true);
  txtStartRow.setText("");
  txtStartRow.setToolTip("Enter The Starting Row Number Ex:- 3");
  Caption(Label2, "End Row");
  txtEndRow.setText("");
  txtEndRow.setToolTip("Enter The Last Row Till Which SMS To Be Pushed Ex:- 55");
  Caption(optRows, "Enter Row Ranges");
  txtRows.setText("");
  // Matches the row-range option chosen above. It has to be set by hand, because optRowRange_Click
  // is unbound at this point and cannot do it.
  txtRows.setEnabled(false);
  txtRows.setToolTip("Enter The Ranges Of Rows Ex:- 2-10, 25-35,  etc");
  Caption(Label6, "Mobile Numbers Column : ");
  cmbMobileNumbersCell.setToolTip("Select Mobile Number Column");
  lstExcelCells.setToolTip(
      "Double click the column name to Send Customized SMS  Ex: Dear #B# ... where B is the column which "
      "contains recepients names.");
  Caption(cmdAddCellToSMS, "Add Column To Text");
  Caption(Check_DR, "Delivery Report");
  Caption(ChkPreview, "Preview and Send");
  Caption(Check_Priority, "High Priority");
  Caption(Check_RemoveDuplicates, "Ignore Duplicates");
  Caption(
      chkFlash, "Send Flash SMS",
      "Send As Flash SMS (Flash SMS is one which will be displayed on the screen of the receiver mobile.)");
  Caption(chkAdvance, "Advance Options",
          "Select to use send more then one record in single SMS.(Grouping Concept)");
  chkAdvance.setVisible(false);
  Caption(chkSetScheduler, "Set Scheduler", "Schedule and send your SMS at appropriate date and time.");
  chkSetScheduler.setVisible(false);
  Caption(chkBox_SaveMsg, "Save Msg", "Save Your Text Message");
  txt_MsgName.setText(std::string(kMsgNamePlaceholder));
  txt_MsgName.setToolTip("Enter Message(Template) Name!!!");
  txt_MsgName.setVisible(false);
  Caption(SaveMsgText, "Save");
  SaveMsgText.setVisible(false);
  combo_display_MsgNames.setText("Select a message");
  combo_display_MsgNames.setToolTip("Select Your Template Message!!!");
  Caption(btn_getTemplates, "Display Saved Messages");
  btn_getTemplates.setVisible(false);
  Caption(btn_DeleteMsg, "Delete", "Delete Message!!!");
  btn_DeleteMsg.setVisible(false);
  Caption(Frame3, "");
  Caption(senderID_Frame, "");
  // Containers only: the end-row box and the sender ID sit in the row without a box around them.
  Frame3.setBorder(false);
  senderID_Frame.setBorder(false);
  senderID_Frame.setVisible(false);
  Caption(Label10, "Select Sender ID :");
  Combo_SenderID.setText(std::string(kDefaultSenderId));
  Caption(cmd_GetSenderIDs, "Display SenderIDs");
  for (ui::CheckBox* box :
       {&Check_DR, &ChkPreview, &Check_Priority, &Check_RemoveDuplicates, &chkFlash, &chkAdvance,
        &chkSetScheduler, &chkBox_SaveMsg, &chkIncludeColumnText, &Chk_notifyme}) {
    box->setValue(0);
  }

  // Side panel.
  Caption(Frame1, "");
  Frame1.setBackColor(kWhite);
  Caption(cmdSend, "Send", "Send SMS's");
  Caption(cmdCancel, "Cancel");
  Caption(cmdFilter, "&Filter", "Specify Condition to filter your records.");
  cmdFilter.setVisible(false);
  Caption(Label1, kLabel1Design);
  Caption(Label5, kLabel5Rows);
  Label5.setBackColor(kWhite);
  Label5.setFont(ui::Font{});
  Caption(Label14, "How To Use This Software?");
  Label14.setForeColor(kDarkBlue);
  Label14.setVisible(false);
  // Its bullet goes with it: a bullet without a hint beside it shows nothing.
  Image3.setVisible(false);
  Caption(CompanyName, "");

  // Grouping area.
  TabStrip_Grouping.setVisible(false);
  // Tabs are not removed by a reset, so they are added only to an empty strip; otherwise each
  // repeated load would add another one.
  if (TabStrip_Grouping.tabs().empty()) TabStrip_Grouping.addTab("Grouping Details");
  Caption(frame_Grouping_Details, "");
  frame_Grouping_Details.setVisible(false);
  Caption(Label8, "Header Text :");
  txt_header.setText("");
  Caption(Label9, "Footer  Text :");
  txt_footer.setText("");
  Caption(lblColumnWise, "Group by column : ");
  Caption(chkIncludeColumnText, "Include Column Value In Message");
  chkIncludeColumnText.setVisible(false);

  // Scheduler area.
  TabStrip_Scheduler.setVisible(false);
  if (TabStrip_Scheduler.tabs().empty()) {
    TabStrip_Scheduler.addTab("Static Scheduler");
    TabStrip_Scheduler.addTab("Dynamic Scheduler");
  }
  // The first tab is the fixed-time scheduler, so this selection must agree with IsDynamicSchedule
  // being set to false further down.
  TabStrip_Scheduler.select(0);
  Caption(frame_Scheduler_Details, "");
  frame_Scheduler_Details.setVisible(false);
  Caption(Label3, "Scheduler Title :");
  txt_SchedulerName.setText("");
  txt_SchedulerName.setMaxLength(30);
  Caption(Chk_notifyme, "Notify Me", "Receive Scheduler Sent Notification.");
  Caption(Label4, "Date : ");
  Caption(Label7, "Time : ");
  // Months and times do not depend on today's date and can be filled here. The years do, so
  // Form_Load adds them from the clock.
  picker_.ShowDesignTexts();
  picker_.FillMonthList();
  picker_.FillTimeList();
  Caption(frame_DynamicScheduler, "");
  frame_DynamicScheduler.setVisible(false);
  Caption(Label11, "Scheduler Title column :");
  cmbSchedulerTitle.setText("Select");
  Caption(Label12, "Date and Time column :");
  cmbSchedulerDateTime.setText("Select");
  Caption(Label13, "Select DateTime Format:");
  cmbDateTimeFormat.setText("Select");

  // Form state.
  ExcelApp = nullptr;
  FilterFormula.clear();
  MessageTemplates.clear();
  ScheduleMinutes.clear();
  SenderIdList.clear();
  IsDynamicSchedule = false;
  ScheduleBaseTime = LocalDateTime{};
  ScheduleTitle.clear();

  BindEvents();
}

// Restores the handlers that SetDesignState removed. Every lambda captures this, so the form must
// stay at the same address for as long as its controls can raise events.
void frmSendSMS::BindEvents() {
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
  chkAdvance.onClick = [this] { chkAdvance_Click(); };
  chkSetScheduler.onClick = [this] { chkSetScheduler_Click(); };
  TabStrip_Scheduler.onClick = [this] { TabStrip_Scheduler_Click(); };
  ChkPreview.onClick = [this] { ChkPreview_Click(); };
  optRowRange.onClick = [this] { optRowRange_Click(); };
  optRows.onClick = [this] { optRows_Click(); };
  cmbMobileNumbersCell.onClick = [this] { cmbMobileNumbersCell_Click(); };
  cmbColumnWise.onClick = [this] { cmbColumnWise_Click(); };
  cmbSchedulerTitle.onClick = [this] { cmbSchedulerTitle_Click(); };
  cmbSchedulerDateTime.onClick = [this] { cmbSchedulerDateTime_Click(); };
  cmdAddCellToSMS.onClick = [this] { cmdAddCellToSMS_Click(); };
  lstExcelCells.onDblClick = [this] { lstExcelCells_DblClick(); };
  Label14.onClick = [this] { Label14_Click(); };
  cmdSend.onClick = [this] { cmdSend_Click(); };
  cmdFilter.onClick = [this] { cmdFilter_Click(); };
  combo_dd.onClick = [this] { combo_dd_Click(); };
  combo_month.onClick = [this] { combo_month_Click(); };
  combo_year.onClick = [this] { combo_year_Click(); };
  SaveMsgText.onClick = [this] { SaveMsgText_Click(); };
  btn_DeleteMsg.onClick = [this] { btn_DeleteMsg_Click(); };
  btn_getTemplates.onClick = [this] { btn_getTemplates_Click(); };
  cmd_GetSenderIDs.onClick = [this] { cmd_GetSenderIDs_Click(); };
  combo_display_MsgNames.onClick = [this] { combo_display_MsgNames_Click(); };
  chkBox_SaveMsg.onClick = [this] { chkBox_SaveMsg_Click(); };
  txt_MsgName.onClick = [this] { txt_MsgName_Click(); };
}

// ---- Load and unload

void frmSendSMS::Form_Load() {
  // A second load of the same instance starts from the design, as a fresh instance does.
  if (loadedBefore_) SetDesignState();
  // Set before the try block, so a load that fails halfway is still followed by a full reset next
  // time.
  loadedBefore_ = true;
  try {
    setHeight(kCompactHeight);
    FillColumnLists();

    // Without a user name and password no templates are requested; the button to fetch them is
    // shown and moved into place instead. With both present, they are loaded right away if the
    // list is still empty.
    if (ctx_.state.UserName.empty() || ctx_.state.Password.empty()) {
      btn_getTemplates.setVisible(true);
      btn_getTemplates.move(kGetTemplatesLeft, kGetTemplatesTop);
    } else {
      if (combo_display_MsgNames.listCount() == 0) LoadTemplatesAndSenderIds();
      // The second test sees the result of the load. A list that is still empty means there are no
      // messages to choose from, so saving is ticked and the display button is hidden.
      if (combo_display_MsgNames.listCount() == 0) {
        chkBox_SaveMsg.setValue(1);
        btn_getTemplates.setVisible(false);
      }
    }

    const LocalDateTime now = ctx_.clock().now();
    // The years have to be in the list before the next call can select the first of them.
    picker_.FillYearList(now.year, 6);
    picker_.SelectFirstYearAndCurrentMonth();

    const SettingsStore& settings = ctx_.settings();
    txt_header.setText(settings.read(kSettingsApp, kSectionGrouping, kKeyHeader, ""));
    txt_footer.setText(settings.read(kSettingsApp, kSectionGrouping, kKeyFooter, ""));

    IsDynamicSchedule = false;
    cmbDateTimeFormat.addItem("DD/MM/YYYY hh:mm:ss");
    cmbDateTimeFormat.addItem("MM/DD/YYYY hh:mm:ss");
    // Indexes start at 0, so this preselects "MM/DD/YYYY hh:mm:ss", the second entry.
    cmbDateTimeFormat.setListIndex(1);

    // Login comes after the lists are filled, so a user who cancels it still has a usable form,
    // only without the reseller page. That page needs the user name and domain from the session
    // state.
    if (!EnsureLoggedIn()) return;
    ShowResellerInfoPage();
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Writes header and footer under the same keys that Form_Load reads, so the texts come back with
// the next load. No other input is saved here.
void frmSendSMS::Form_Unload() {
  try {
    SettingsStore& settings = ctx_.settings();
    settings.save(kSettingsApp, kSectionGrouping, kKeyHeader, txt_header.text());
    settings.save(kSettingsApp, kSectionGrouping, kKeyFooter, txt_footer.text());
  } catch (const std::exception& e) {
    // The form closes all the same; the user learns that header and footer were not kept.
    ReportError(e);
  }
}

// Works for the whole form because SetDesignState turns on key preview, which lets the form see
// keys before the focused control. Setting the code to 0 swallows the Escape key.
void frmSendSMS::Form_KeyPress(int& keyAscii) {
  if (keyAscii != ui::kKeyEscape) return;
  keyAscii = 0;
  unload();
}

void frmSendSMS::cmdCancel_Click() {
  unload();
}

// All five lists receive the same letters in the same order, so index 0 is column 1, "A", in each
// of them. The lists must be empty on entry, and column A ends up selected everywhere.
void frmSendSMS::FillColumnLists() {
  for (int column = 1; column <= kColumnCount; ++column) {
    const std::string letters = ColumnLetters(column);
    cmbMobileNumbersCell.addItem(letters);
    lstExcelCells.addItem(letters);
    cmbColumnWise.addItem(letters);
    cmbSchedulerTitle.addItem(letters);
    cmbSchedulerDateTime.addItem(letters);
  }
  cmbMobileNumbersCell.setListIndex(0);
  lstExcelCells.setListIndex(0);
  cmbColumnWise.setListIndex(0);
  cmbSchedulerTitle.setListIndex(0);
  cmbSchedulerDateTime.setListIndex(0);
}

// Opens the page on the configured host unless a gateway override is set, in which case the
// override replaces both scheme and host.
void frmSendSMS::ShowResellerInfoPage() {
  std::string base = "http://" + ctx_.constants().resellerInfoHost;
  if (const auto& gateway = ctx_.gatewayOverride()) {
    // The local gateway serves the page too, so demos and tests need no outside host.
    try {
      base = GatewayBaseUrl(ParseGatewayAddress(*gateway));
    } catch (const RuntimeError&) {
      base = *gateway;
      while (!base.empty() && base.back() == '/') base.pop_back();
    }
  }
  // Both values are encoded so that a character such as "&" in a user name stays part of the value
  // and does not start a new parameter.
  WebBrowser1.navigate(base + std::string(kResellerInfoPath) +
                       "?UserName=" + UrlEncode(Trim(ctx_.state.UserName)) +
                       "&ResellerDomain=" + UrlEncode(ctx_.state.ResellerDomain));
}

// The modal login form blocks until it closes, and the state is then read again, so closing it
// without logging in gives false. A user who is already logged in sees no dialog.
bool frmSendSMS::EnsureLoggedIn() {
  if (!ctx_.state.IsLoggedIn) ctx_.ui().showModal(ctx_.form<frmLogin>());
  return ctx_.state.IsLoggedIn;
}

// A RuntimeError is shown by its own description; other exceptions fall back to what().
void frmSendSMS::ReportError(const std::exception& e) {
  const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
  ctx_.ui().critical(runtime != nullptr ? runtime->description() : std::string(e.what()));
}

// ---- Option toggles

void frmSendSMS::EnableControlsOf(SendSwitch s, bool enabled) {
  // Controls are looked up by name, and a name the form does not know is skipped silently. After
  // renaming a control, check the list that ControlsDisabledBy returns.
  for (const std::string_view name : ControlsDisabledBy(s)) {
    if (ui::Control* control = find(name)) control->setEnabled(enabled);
  }
}

// Grouping works with the start and end row, so ticking the box clears the typed row ranges,
// selects the row-range option and discards the filter. Unticking does not bring those values
// back.
void frmSendSMS::chkAdvance_Click() {
  try {
    if (chkAdvance.checked()) {
      setHeight(kExpandedHeight);
      EnableControlsOf(SendSwitch::AdvanceOptions, false);
      txtRows.setText("");
      optRowRange.setValue(true);
      frame_Grouping_Details.setVisible(true);
      TabStrip_Grouping.setVisible(true);
      FilterFormula.clear();
      Label1.setCaption(std::string(kLabel1Grouped));
    } else {
      Label1.setCaption(std::string(kLabel1Ungrouped));
      // Both option areas use the expanded height, so the window shrinks only when the scheduler
      // is off as well. chkSetScheduler_Click makes the same test the other way round.
      if (!chkSetScheduler.checked()) setHeight(kCompactHeight);
      EnableControlsOf(SendSwitch::AdvanceOptions, true);
      frame_Grouping_Details.setVisible(false);
      TabStrip_Grouping.setVisible(false);
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Switches the window between sending now and scheduling. It reads IsDynamicSchedule but never
// changes it, so the chosen tab survives unticking and ticking the box again.
void frmSendSMS::chkSetScheduler_Click() {
  try {
    if (chkSetScheduler.checked()) {
      TabStrip_Scheduler.setVisible(true);
      // The panel of the tab in view: the fixed-time one unless "Dynamic Scheduler" is selected.
      frame_Scheduler_Details.setVisible(!IsDynamicSchedule);
      frame_DynamicScheduler.setVisible(IsDynamicSchedule);
      setHeight(kExpandedHeight);
      cmdSend.setCaption("Submit");
      cmdSend.setToolTip("Submit Scheduler!!! (SMS's will be send at mentioned Date & Time.)");
      Label5.setCaption(std::string(kLabel5Clock));
      Label5.setBackColor(kYellow);
      Label5.setToolTip("Scheduled SMS's will be send according to your systems Date and Time.");
      EnableControlsOf(SendSwitch::SetScheduler, false);
    } else {
      Label5.setCaption(std::string(kLabel5Rows));
      Label5.setBackColor(ui::kSystemTitleBarText);
      // The current font is copied and only its size is changed, which keeps its other properties.
      ui::Font font = Label5.font();
      font.size = 9;
      Label5.setFont(font);
      Label5.setToolTip("");
      frame_Scheduler_Details.setVisible(false);
      frame_DynamicScheduler.setVisible(false);
      TabStrip_Scheduler.setVisible(false);
      if (!chkAdvance.checked()) setHeight(kCompactHeight);
      cmdSend.setCaption("Send");
      cmdSend.setToolTip("Send SMS!!!");
      EnableControlsOf(SendSwitch::SetScheduler, true);
    }
  } catch (const std::exception& e) {
    ReportError(e);
  }
}

// Keeps IsDynamicSchedule in step with the visible tab; chkSetScheduler_Click relies on the flag
// when it decides which panel to show.
void frmSendSMS::TabStrip_Scheduler_Click() {
  if (TabStrip_Scheduler.selectedIndex() == 0) {
    frame_DynamicScheduler.setVisible(false);
    frame_Scheduler_Details.setVisible(true);
    IsDynamicSchedule = false;
  } else {
    IsDynamicSchedule = true;
    // Puts the dynamic panel at the height of the fixed-time one while keeping its own left edge,
    // so the two swap in the same place.
    frame_DynamicScheduler.move(frame_DynamicScheduler.geometry().left,
                                frame_Scheduler_Details.geometry().top);
    frame_DynamicScheduler.setVisible(true);
    frame_Scheduler_Details.setVisible(false);
  }
}

// Tests the rows only when the box is being ticked. The early return also ends the handler at once
// should clearing the box below raise another click.
void frmSendSMS::ChkPreview_Click() {
  if (!ChkPreview.checked()) return;
  if (!PreviewAllowed(txtStartRow.text(), txtEndRow.text())) {
    ctx_.ui().info(kPreviewNotAllowedText);
    ChkPreview.setValue(0);
  }
}

// Only the enabled state changes; text in the boxes stays, so switching between the two options
// loses no input.
void frmSendSMS::optRowRange_Click() {
  txtStartRow.setEnabled(true);
  txtEndRow.setEnabled(true);
  txtRows.setEnabled(false);
}

void frmSendSMS::optRows_Click() {
  txtStartRow.setEnabled(false);
  txtEndRow.setEnabled(false);
  txtRows.setEnabled(true);
}

// ---- Column aids

void frmSendSMS::SelectColumnOnActiveSheet(std::string_view letters) {
  if (ExcelApp == nullptr) return;
  try {
    Workbook* book = ExcelApp->activeWorkbook();
    Sheet* sheet = book != nullptr ? book->activeSheet() : nullptr;
    // Text that does not name a column gives no index, and the sheet's selection is then left
    // alone.
    const auto column = ColumnIndex(Trim(letters));
    if (sheet != nullptr && column) sheet->selectColumn(*column);
  } catch (...) {
    // Only a visual aid: a closed workbook or missing sheet is not worth a message.
  }
}

void frmSendSMS::cmbMobileNumbersCell_Click() {
  SelectColumnOnActiveSheet(cmbMobileNumbersCell.text());
}

void frmSendSMS::cmbColumnWise_Click() {
  SelectColumnOnActiveSheet(cmbColumnWise.text());
}

void frmSendSMS::cmbSchedulerTitle_Click() {
  SelectColumnOnActiveSheet(cmbSchedulerTitle.text());
}

void frmSendSMS::cmbSchedulerDateTime_Click() {
  SelectColumnOnActiveSheet(cmbSchedulerDateTime.text());
}

// Inserts a placeholder for the chosen column at the caret. A missing workbook is reported here,
// unlike in the column lists, because the user asked for a change to the message.
void frmSendSMS::cmdAddCellToSMS_Click() {
  try {
    Workbook* book = ExcelApp != nullptr ? ExcelApp->activeWorkbook() : nullptr;
    if (book == nullptr) {
      ctx_.ui().critical(kNoWorkbookText);
      return;
    }
    const std::string letters = lstExcelCells.text();
    const auto column = ColumnIndex(letters);
    Sheet* sheet = book->activeSheet();
    if (!column || sheet == nullptr) return;
    // Selecting the column comes before any edit, so if the host fails here the message has not
    // been touched yet.
    sheet->selectColumn(*column);

    const std::string& text = txtMsg.text();
    const auto caret = static_cast<std::size_t>(txtMsg.selStart());
    const auto selected = static_cast<std::size_t>(txtMsg.selLength());
    const std::string placeholder = "#" + letters + "#";
    // The placeholder replaces the selected text. With "Dear you", caret 5 and 3 characters
    // selected, column B gives "Dear #B#" and the caret moves to 5 + 3 = 8. Positions are counted
    // in characters, not bytes, which is why SubstrChars and CharCount are used.
    txtMsg.setText(SubstrChars(text, 0, caret) + placeholder + SubstrChars(text, caret + selected));
    txtMsg.setSelStart(static_cast<int>(caret + CharCount(placeholder)));
    txtMsg.setFocus();
  } catch (...) {
    // A host failure mid-way leaves the message as it was.
  }
}

void frmSendSMS::lstExcelCells_DblClick() {
  cmdAddCellToSMS_Click();
}

void frmSendSMS::Label14_Click() {
  // The user's default browser; a failure to open it is not reported.
  ctx_.ui().shellOpen(ctx_.constants().helpUrl);
}

// ---- Schedule picker

void frmSendSMS::combo_dd_Click() {
  // The picker was given the combo boxes in the constructor and reads them itself, so these three
  // handlers pass no values.
  picker_.DayChosen();
}

void frmSendSMS::combo_month_Click() {
  picker_.MonthChosen();
}

void frmSendSMS::combo_year_Click() {
  picker_.YearChosen();
}

void frmSendSMS::FillDayList(std::int16_t year, std::int16_t month) {
  picker_.FillDayList(year, month);
}

std::vector<std::int32_t> frmSendSMS::ParseRowRanges(std::string_view text) const {
  // The vlrs:: prefix is required: without it the name would resolve to this member function,
  // which would call itself without end.
  return vlrs::ParseRowRanges(text);
}

}  // namespace vlrs
