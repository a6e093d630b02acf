#include "cli/send_run.h"

#include <optional>
#include <utility>

#include "base/date_time.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "cli/box_line.h"
#include "cli/cli_error.h"
#include "cli/column_option.h"
#include "cli/form_driver.h"
#include "cli/session.h"
#include "cli/skipped_rows.h"
#include "cli/terminal.h"
#include "gateway/journaling_http_client.h"
#include "gateway/status_texts.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#include "send/row_ranges.h"
#include "submit/row_selection.h"

namespace vlrs::cli {

namespace {

constexpr int kStaticSchedulerTab = 0;
constexpr int kDynamicSchedulerTab = 1;
constexpr int kDayFirstFormat = 0;
constexpr int kMonthFirstFormat = 1;

CliError Usage(const std::string& text) {
  return CliError(text, kExitUsage);
}

// How the walk's record numbers become rows done: the rows as the send form reads them.
RowPlan RowsOf(const SendOptions& o) {
  std::optional<RowChoice> choice;
  try {
    choice = ReadRowChoice(o.rows.has_value(), o.rows.value_or(""), o.start.value_or(""), o.end.value_or(""));
  } catch (const RuntimeError&) {
    return {};  // the form refuses the start row itself
  }
  if (!choice) return {};
  if (choice->isList) return RowPlan::List(std::move(choice->rows));
  return RowPlan::Span(choice->first, choice->last);
}

void FillRows(FormDriver& d, frmSendSMS& form, const SendOptions& o) {
  if (o.rows) {
    d.select(form.optRows, "--rows");
    d.type(form.txtRows, *o.rows, "--rows");
  } else {
    d.select(form.optRowRange, "--start");
    d.type(form.txtStartRow, *o.start, "--start");
    d.type(form.txtEndRow, *o.end, "--end");
  }
}

void FillFixedSchedule(FormDriver& d, frmSendSMS& form, const SendRequest& plan) {
  const SendOptions& o = plan.options;
  const ScheduleText& when = *plan.schedule;
  d.tick(form.chkSetScheduler, "--schedule");
  d.chooseTab(form.TabStrip_Scheduler, kStaticSchedulerTab, "--schedule");
  d.type(form.txt_SchedulerName, *o.title, "--title");
  if (o.notifyMe) d.tick(form.Chk_notifyme, "--notify-me");
  // Year first, then month (that refills the days), then day (that may preselect a time), then time.
  d.choose(form.combo_year, std::to_string(when.year), "--schedule year");
  d.choose(form.combo_month, MonthName(when.month), "--schedule month");
  d.choose(form.combo_dd, std::to_string(when.day), "--schedule day");
  d.choose(form.combo_Times, when.timeEntry, "--schedule time");
}

void FillColumnSchedule(FormDriver& d, frmSendSMS& form, const SendOptions& o) {
  d.tick(form.chkSetScheduler, "--schedule-from-columns");
  d.chooseTab(form.TabStrip_Scheduler, kDynamicSchedulerTab, "--schedule-from-columns");
  d.choose(form.cmbSchedulerTitle, ColumnOption("--title-column", *o.titleColumn), "--title-column");
  d.choose(form.cmbSchedulerDateTime, ColumnOption("--time-column", *o.timeColumn), "--time-column");
  const int format = o.dateFormat == "DMY" ? kDayFirstFormat : kMonthFirstFormat;
  d.choose(form.cmbDateTimeFormat, form.cmbDateTimeFormat.item(format), "--date-format");
}

void FillGrouping(FormDriver& d, frmSendSMS& form, const SendOptions& o) {
  d.tick(form.chkAdvance, "--group-by");
  d.choose(form.cmbColumnWise, ColumnOption("--group-by", *o.groupBy), "--group-by");
  if (o.header) d.type(form.txt_header, *o.header, "--header");
  if (o.footer) d.type(form.txt_footer, *o.footer, "--footer");
}

void FillForm(FormDriver& d, frmSendSMS& form, const SendRequest& plan) {
  const SendOptions& o = plan.options;
  // Grouping first: it switches the row options the way the form allows with it.
  if (o.groupBy) FillGrouping(d, form, o);
  d.type(form.txtMsg, plan.message, o.messageFile ? "--message-file" : "--message");
  FillRows(d, form, o);
  d.choose(form.cmbMobileNumbersCell, ColumnOption("--mobile-column", o.mobileColumn), "--mobile-column");
  if (o.sender) d.typeInto(form.Combo_SenderID, *o.sender, "--sender");
  if (plan.schedule) FillFixedSchedule(d, form, plan);
  if (o.scheduleFromColumns) FillColumnSchedule(d, form, o);
  if (o.flash) d.tick(form.chkFlash, "--flash");
  if (o.deliveryReport) d.tick(form.Check_DR, "--delivery-report");
  if (o.highPriority) d.tick(form.Check_Priority, "--high-priority");
  if (o.ignoreDuplicates) d.tick(form.Check_RemoveDuplicates, "--ignore-duplicates");
  if (o.filter) {
    // "&Filter" asks for the formula in an input box; the command line gives the answer.
    d.requireUsable(form.cmdFilter, "--filter");
    d.answerInput(*o.filter);
    form.cmdFilter.click();
    if (form.FilterFormula != *o.filter) throw CliError("the form refused --filter");
  }
  // Last: the form judges the preview by the rows already given.
  if (o.preview) d.tick(form.ChkPreview, "--preview");
}

// Reads the preview message by message, then confirms or cancels it by the answer.
void AnswerPreviews(ConsoleUi& ui) {
  ui.onModal("frmPreviewSMS", [&ui](ui::Form& f) {
    auto& preview = dynamic_cast<frmPreviewSMS&>(f);
    while (true) {
      ui.say(preview.label_SMSIndex.caption() + " " + preview.txt_mno.text() + ": " +
             OneLine(preview.txt_msg.text()) + " (" + preview.txt_char_count.text() + " characters, " +
             preview.txt_sms_count.text() + " SMS, " + preview.txt_LongSMSs.text() + " long SMS)");
      if (!preview.cmdNext.enabled()) break;
      preview.cmdNext.click();
    }
    ui.say(preview.Label5.caption() + preview.Label6.caption() + preview.label_Total_SMSs.caption());
    const std::string question = "Send these " + std::to_string(preview.MessageCount()) + " messages? (" +
                                 preview.cmdContinueSMS.caption() + " or " + preview.cmdCancel.caption() +
                                 ")";
    if (ui.confirm(question)) {
      preview.cmdContinueSMS.click();
    } else {
      preview.cmdCancel.click();
    }
  });
}

// What a row-wise send will pass over, judged as the send judges it (grouped and filtered sends choose
// their rows otherwise). Nothing when the form's rows cannot be read: the send then says why.
std::vector<std::string> RowWiseSkips(Session& session, frmSendSMS& form, const SendOptions& o) {
  if (o.groupBy || o.filter) return {};
  const MemorySheet* sheet = session.app().activeSheet();
  if (sheet == nullptr) return {};
  try {
    const auto rows = ReadRowSelection(form.CurrentPlan());
    if (!rows) return {};
    return SkippedRowLines(*sheet, o.mobileColumn, *rows, o.ignoreDuplicates);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

SendRequest ReadSendRequest(const SendOptions& options) {
  SendRequest plan;
  plan.options = options;
  if (options.messageFile) {
    plan.message = ReadTextFile("the message file", options.messageFile->string());
  } else {
    RequireUtf8("--message", *options.message);
    plan.message = *options.message;
  }
  plan.options.mobileColumn = ColumnOption("--mobile-column", options.mobileColumn);
  if (options.schedule) {
    plan.schedule = ParseScheduleText(*options.schedule);
    if (!plan.schedule) {
      throw Usage(
          "--schedule " + *options.schedule +
          ": give a valid \"MM/DD/YYYY hh:mm AM/PM\" on a five-minute step, e.g. \"12/18/2026 01:35 PM\"");
    }
  }
  const std::pair<const char*, const std::optional<std::string>*> texts[] = {
      {"--title", &options.title},   {"--header", &options.header}, {"--footer", &options.footer},
      {"--sender", &options.sender}, {"--rows", &options.rows},
  };
  for (const auto& [option, text] : texts) {
    if (*text) RequireUtf8(option, **text);
  }
  return plan;
}

frmSendSMS* OpenSendForm(Session& session) {
  Context& ctx = session.ctx();
  session.clickMenu("Send SMS");
  if (ctx.isFormLoaded<frmSendSMS>()) return &ctx.form<frmSendSMS>();
  if (ctx.state.IsLoggedIn) {
    session.ui().warn("the send form did not open");
  } else {
    session.reportIfNotLoggedIn();
  }
  return nullptr;
}

int RunSendForm(Session& session, const SendRequest& plan) {
  ConsoleUi& ui = session.ui();
  Context& ctx = session.ctx();
  frmSendSMS* opened = OpenSendForm(session);
  if (opened == nullptr) return kExitRefused;
  frmSendSMS& form = *opened;
  FormDriver driver(ui);
  FillForm(driver, form, plan);

  ui.progress().expectRows(RowsOf(plan.options));
  if (plan.options.preview) AnswerPreviews(ui);
  const std::vector<std::string> skipped = RowWiseSkips(session, form, plan.options);
  form.cmdSend.click();
  const SendOutcome outcome = form.LastOutcome;
  ctx.collectUnloadedForms();
  if (!skipped.empty()) {
    ui.warn("these selected rows were not sent:");
    for (const std::string& line : skipped) ui.warn("  " + line);
  }

  if (outcome.gatewayReply == kStatusSuccess) return kExitSuccess;
  if (outcome.gatewayReply == kNotSentAgainReply) {
    ui.warn("nothing was sent: the question whether to send again was answered No");
  } else if (!outcome.posted()) {
    ui.warn("nothing was sent");
  } else if (outcome.gatewayReply.empty()) {
    ui.warn("no reply from the gateway at " + ctx.state.BaseURL + ": the messages may have been sent");
  } else {
    ui.warn("the gateway refused the send");
  }
  return kExitRefused;
}

}  // namespace vlrs::cli
