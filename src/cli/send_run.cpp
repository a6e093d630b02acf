/*
 * Turns the send options into one submission through the send form. ReadSendRequest checks the
 * texts without needing a session; RunSendForm then opens the form, lays the options over the
 * inputs the form already holds, prepares progress, preview answers and the judging of skipped
 * rows, and calls Send. Options are checked against the form's lists and limits before Send is
 * reached, and the gateway's reply decides the exit status and the closing line.
 */
#include "cli/send_run.h"

#include <functional>
#include <future>
#include <optional>
#include <system_error>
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
#include "formkit/schedule_picker.h"
#include "gateway/journaling_http_client.h"
#include "gateway/status_texts.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#include "send/row_ranges.h"
#include "send/send_plan.h"
#include "send/send_switches.h"
#include "submit/row_selection.h"

namespace vlrs::cli {

namespace {

CliError Usage(const std::string& text) {
  return CliError(text, kExitUsage);
}

// How the walk's record numbers become rows done: the rows as the send form reads them.
RowPlan RowsOf(const SendOptions& o) {
  // The plan only feeds the progress display, so a choice that cannot be read gives an empty plan
  // here and not an error.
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

// Refuses `option`, which needs `control`, when "Advance Options" (--group-by) or "Set Scheduler" (a
// schedule) would keep that control disabled on the form.
void RequireEnabled(const SendOptions& o, const ui::Control& control, std::string_view option) {
  const bool scheduled = o.schedule || o.scheduleFromColumns;
  if (KeptDisabled(control.name(), o.groupBy.has_value(), scheduled)) RefuseDisabled(control.name(), option);
}

void RequireUsable(const frmSendSMS& form, const SendOptions& o) {
  if (o.flash) RequireEnabled(o, form.chkFlash, "--flash");
  if (o.ignoreDuplicates) RequireEnabled(o, form.Check_RemoveDuplicates, "--ignore-duplicates");
}

// Needs request.schedule and options.title to be set, as both are dereferenced. The checks all
// come before the first write to `in`, so a refused schedule leaves it unchanged.
void SetFixedSchedule(const frmSendSMS& form, const SendRequest& request, SendInputs& in) {
  const SendOptions& o = request.options;
  const ScheduleText& when = *request.schedule;
  const int titleLimit = form.txt_SchedulerName.maxLength();
  if (titleLimit > 0 && CharCount(*o.title) > static_cast<std::size_t>(titleLimit)) {
    throw CliError("--title takes at most " + std::to_string(titleLimit) + " characters (the form's " +
                   form.txt_SchedulerName.name() + " box)");
  }
  const std::string year = std::to_string(when.year);
  const std::string month = MonthName(when.month);
  const std::string day = std::to_string(when.day);
  RequireListed(form.combo_year, year, "--schedule year");
  RequireListed(form.combo_month, month, "--schedule month");
  // Nothing here selects the year and month on the form, so the day is compared with a computed
  // count and not with the form's day list. The text was already accepted as a calendar date, so
  // this matters only where the list offers fewer days than the month has.
  const int days = DaysInListMonth(when.year, when.month);
  if (when.day > days) {
    throw CliError("--schedule day " + day + " is not in the form's list: the form offers 1 to " +
                   std::to_string(days));
  }
  RequireListed(form.combo_Times, when.timeEntry, "--schedule time");
  in.scheduled = true;
  in.dynamicSchedule = false;
  in.scheduleTitle = *o.title;
  in.settings.schedulerName = *o.title;
  in.settings.notifyMe = o.notifyMe ? 1 : 0;
  in.scheduleMoment = MomentFromTexts(month, day, year, when.timeEntry);
}

// Needs titleColumn and timeColumn to be set. Here `in` receives column letters in place of a
// fixed title and moment, and dynamicSchedule tells the two kinds apart.
void SetColumnSchedule(const frmSendSMS& form, const SendOptions& o, SendInputs& in) {
  in.settings.scheduleTitleColumn = ColumnOption("--title-column", *o.titleColumn);
  RequireListed(form.cmbSchedulerTitle, in.settings.scheduleTitleColumn, "--title-column");
  in.settings.scheduleMomentColumn = ColumnOption("--time-column", *o.timeColumn);
  RequireListed(form.cmbSchedulerDateTime, in.settings.scheduleMomentColumn, "--time-column");
  in.scheduled = true;
  in.dynamicSchedule = true;
  // Only "DMY" puts the day first; with another value dayFirst is false.
  in.settings.dayFirst = o.dateFormat == "DMY";
}

// What "Send" takes from the options, over what the opened form holds (the account's sender IDs, the
// saved header and footer, the design's defaults). Options the form would not take are refused in
// the order a user meets them on the form, with its words.
SendInputs InputsOf(Context& ctx, const frmSendSMS& form, const SendRequest& request) {
  const SendOptions& o = request.options;
  SendInputs in = form.Inputs();
  // Header and footer are taken only together with --group-by; otherwise the form's own stay in
  // `in`.
  if (o.groupBy) {
    in.settings.grouped = true;
    in.settings.groupColumn = ColumnOption("--group-by", *o.groupBy);
    RequireListed(form.cmbColumnWise, in.settings.groupColumn, "--group-by");
    if (o.header) in.settings.header = *o.header;
    if (o.footer) in.settings.footer = *o.footer;
  }
  in.message = request.message;
  // The two ways of choosing rows exclude each other, so each branch also clears the other's texts
  // and nothing the form held lingers. Without --rows both start and end must be set, as they are
  // dereferenced.
  if (o.rows) {
    RequireEnabled(o, form.optRows, "--rows");
    in.rowRange = false;
    in.settings.rowsFromList = true;
    in.settings.rowsText = *o.rows;
    in.startRow.clear();
    in.endRow.clear();
  } else {
    in.rowRange = true;
    in.settings.rowsFromList = false;
    in.settings.rowsText.clear();
    in.startRow = *o.start;
    in.endRow = *o.end;
  }
  in.settings.mobileColumn = ColumnOption("--mobile-column", o.mobileColumn);
  RequireListed(form.cmbMobileNumbersCell, in.settings.mobileColumn, "--mobile-column");
  if (o.sender) in.senderId = *o.sender;
  if (request.schedule) SetFixedSchedule(form, request, in);
  if (o.scheduleFromColumns) SetColumnSchedule(form, o, in);
  RequireUsable(form, o);
  // Unlike the sender and the filter, these switches are written even when their option is absent,
  // so a default the form opened with does not carry over.
  in.settings.flash = o.flash;
  in.settings.deliveryReport = o.deliveryReport ? 1 : 0;
  in.settings.priority = o.highPriority ? 1 : 0;
  in.settings.removeDuplicates = o.ignoreDuplicates;
  if (o.filter) in.filter = *o.filter;
  if (o.preview) {
    // The form judges the preview by the rows given.
    if (in.rowRange && !PreviewAllowed(in.startRow, in.endRow)) {
      ctx.ui().info(kPreviewNotAllowedText);
      throw CliError("the form refused --preview");
    }
    in.settings.preview = true;
  }
  return in;
}

// Reads the preview message by message, then confirms or cancels it by the answer.
void AnswerPreviews(ConsoleUi& ui) {
  // The handler runs when the preview form is shown during Send, so it has to be registered before
  // that call. It holds ui by reference.
  ui.onModal("frmPreviewSMS", [&ui](ui::Form& f) {
    auto& preview = dynamic_cast<frmPreviewSMS&>(f);
    // Each message is printed before cmdNext is tested, so the last one, where Next is disabled,
    // is shown too: three messages give three lines and two clicks.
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
// their rows otherwise). Nothing when the form's rows cannot be read: the send then says why. The
// sheet and its rows are taken here; the judging only reads cells, so it can run beside the send.
std::function<std::vector<std::string>()> RowWiseSkips(Session& session, const SendInputs& in,
                                                       const SendOptions& o) {
  const auto nothing = [] { return std::vector<std::string>(); };
  if (o.groupBy || o.filter) return nothing;
  const MemorySheet* sheet = session.app().activeSheet();
  if (sheet == nullptr) return nothing;
  try {
    SendPlan rowsOnly;
    rowsOnly.startRow = in.startRow;
    rowsOnly.endRow = in.endRow;
    rowsOnly.settings = in.settings;
    const auto rows = ReadRowSelection(rowsOnly);
    if (!rows) return nothing;
    // The rows are capped to the sheet's used range now, on the calling thread. The returned
    // function owns copies of the rows, the column and the flag but only points at the sheet,
    // which must therefore outlive it.
    return [sheet, mobile = o.mobileColumn, judged = RowsJudgedForSkips(*sheet, *rows),
            drop = o.ignoreDuplicates]() -> std::vector<std::string> {
      // An exception leaving this function would be stored in the future and rethrown by get()
      // after the send, hiding the send's outcome; skip lines are given up instead.
      try {
        return SkippedRowLines(*sheet, mobile, judged, drop);
      } catch (const std::exception&) {
        return {};
      }
    };
  } catch (const std::exception&) {
    return nothing;
  }
}

// Runs the judging beside the send where the sheet allows it, else before.
std::future<std::vector<std::string>> JudgeSkipsBeside(const MemorySheet* sheet,
                                                       std::function<std::vector<std::string>()> judge) {
  if (sheet != nullptr && sheet->readsFromOtherThreads()) {
    try {
      return std::async(std::launch::async, std::move(judge));
    } catch (const std::system_error&) {
      // No thread to be had: judged here instead.
    }
  }
  // An already fulfilled promise gives the caller the same kind of future, so RunSendForm can call
  // get() without knowing where the judging ran.
  std::promise<std::vector<std::string>> now;
  now.set_value(judge());
  return now.get_future();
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
  // The checked column replaces the given text because RowWiseSkips later uses
  // options.mobileColumn as it stands, without another call to ColumnOption.
  plan.options.mobileColumn = ColumnOption("--mobile-column", options.mobileColumn);
  if (options.schedule) {
    plan.schedule = ParseScheduleText(*options.schedule);
    if (!plan.schedule) {
      throw Usage(
          "--schedule " + *options.schedule +
          ": give a valid \"MM/DD/YYYY hh:mm AM/PM\" on a five-minute step, e.g. \"12/18/2026 01:35 PM\"");
    }
  }
  // Holds pointers to the caller's optionals, so no text is copied; unset options are passed over
  // in the loop, and the first bad text in this order is the one reported.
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
  // When someone is logged in, the login cannot be what kept the form away, so the form itself is
  // named; otherwise the session words the failed login.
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
  // Built before the preview handler and the judging are set up: a refused option throws here,
  // with nothing started that would need undoing.
  const SendInputs inputs = InputsOf(ctx, form, plan);

  ui.progress().expectRows(RowsOf(plan.options));
  if (plan.options.preview) AnswerPreviews(ui);
  // Judging starts before Send. Should Send throw, the destructor of a future from std::async
  // waits for its thread, so the judging does not go on reading the sheet after this function is
  // left.
  auto skippedLater =
      JudgeSkipsBeside(session.app().activeSheet(), RowWiseSkips(session, inputs, plan.options));
  const SendOutcome outcome = form.Send(inputs);
  // Waits for the judging if it is still running; the lines are printed only now, after whatever
  // the send itself wrote.
  const std::vector<std::string> skipped = skippedLater.get();
  ctx.collectUnloadedForms();
  if (!skipped.empty()) {
    ui.warn("these selected rows were not sent:");
    for (const std::string& line : skipped) ui.warn("  " + line);
  }

  // The order of these tests matters. A declined repeat is known by its own reply and is tested
  // before posted(). An empty reply counts as silence from the gateway only once something was
  // posted, and the messages may then have gone out, so it must not be worded as "nothing was
  // sent".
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
