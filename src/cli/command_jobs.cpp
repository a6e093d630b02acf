/*
 * Lists, deletes or reschedules the jobs that wait on the gateway by driving the scheduler form.
 * RunJobs checks its arguments first, then opens the session and the form, reads the gateway's
 * reply to the job list, and only then acts on a row. Success of a change is judged by the
 * gateway's reply to the button, not by what the form shows. Job numbers count from 1 for the user
 * and from 0 in the form's list.
 */
#include <string>

#include "base/text.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/form_driver.h"
#include "cli/password_source.h"
#include "cli/schedule_text.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "scheduler/frm_scheduler.h"

namespace vlrs::cli {

namespace {

// Looked for anywhere in the reply, with exact case, so other text around it does not matter.
constexpr std::string_view kChangedReply = "Success";

int JobNumber(const std::string& text) {
  const std::string t = Trim(text);
  // At most nine digits keep the value within 999999999, so std::stoi cannot overflow. " 07 "
  // gives 7; "0", "-1" and "x" all end below 1 and throw.
  const bool digits = !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
  const int n = digits ? std::stoi(t) : 0;
  if (n < 1)
    throw CliError("job " + text + ": give the job's number as `jobs list` shows it (1, 2, ...)", kExitUsage);
  return n;
}

// The number printed is the row's position plus one, the same number that SelectJob takes one
// from.
void List(ConsoleUi& ui, const frmScheduler& form) {
  const auto& rows = form.listScheduledData.rows();
  if (rows.empty()) ui.say("No scheduled jobs.");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ui.say(std::to_string(i + 1) + ". " + row[frmScheduler::kTitleColumn] + ": " +
           row[frmScheduler::kCountColumn] + " SMS at " + row[frmScheduler::kDeliveryColumn]);
  }
}

// Selects the job as a click on its row does (the edit panel follows it).
void SelectJob(frmScheduler& form, int number) {
  // Checked against the list as the form holds it now: with 3 rows, job 3 selects row 2 and job 4
  // throws.
  const int count = form.listScheduledData.rowCount();
  if (number > count) {
    throw CliError("there is no job " + std::to_string(number) + ": the list has " + std::to_string(count));
  }
  form.listScheduledData.select(number - 1);
}

// Presses the button and judges by the gateway's reply to it.
int PressAndJudge(Session& session, ui::Button& button) {
  // The click can end without a request, and the last reply would then belong to an earlier one;
  // comparing the counts tells the two cases apart.
  const int before = session.http().postCount(kPageEditDeleteScheduler);
  button.click();
  if (session.http().postCount(kPageEditDeleteScheduler) == before) {
    session.ui().warn("nothing was changed");
    return kExitRefused;
  }
  const std::string reply = session.http().lastReply(kPageEditDeleteScheduler).value_or("");
  return reply.find(kChangedReply) != std::string::npos ? kExitSuccess : kExitRefused;
}

}  // namespace

// Logs in, shows frmScheduler through the add-in's "Scheduler", and prints its job list, or selects
// job N and deletes or reschedules it with the form's own buttons and picker.
int RunJobs(const Invocation& inv, const SessionSetup& setup) {
  const JobsOptions& o = inv.jobs;
  // Arguments are checked before the password is asked for, so a mistyped one costs no prompt and
  // no login. List has no job, and its 0 is not read.
  const int number = o.action == JobsAction::List ? 0 : JobNumber(o.job);
  std::optional<ScheduleText> at;
  if (o.action == JobsAction::Reschedule) {
    at = ParseScheduleText(o.at);
    if (!at) {
      throw CliError("--at " + o.at + ": give a valid \"MM/DD/YYYY hh:mm AM/PM\" on a five-minute step",
                     kExitUsage);
    }
  }
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  Context& ctx = session.ctx();
  ConsoleUi& ui = session.ui();
  session.answerLogins(inv.account.user, password);
  session.clickMenu("Scheduler");
  if (!ctx.isFormLoaded<frmScheduler>()) {
    // The general warning appears only when the login was not the cause, since that case has its
    // own message.
    if (session.reportIfNotLoggedIn()) ui.warn("the scheduled-jobs form did not open");
    return kExitRefused;
  }
  frmScheduler& form = ctx.form<frmScheduler>();

  // The form shows nothing for a job list it could not read; the command says why.
  const std::string reply = session.http().lastReply(kPageScheduledJobs).value_or("");
  // No reply at all and an empty reply are treated alike.
  if (reply.empty()) {
    ui.warn("no reply from the gateway at " + ctx.state.BaseURL);
    return kExitRefused;
  }
  // A reply that is a known status text stands in place of a job list, so its meaning is shown and
  // no row is touched.
  if (const auto status = StatusText(reply, RequestKind::Send)) {
    ui.warn(std::string(*status));
    return kExitRefused;
  }

  switch (o.action) {
    case JobsAction::List:
      List(ui, form);
      return kExitSuccess;
    case JobsAction::Delete:
      SelectJob(form, number);
      return PressAndJudge(session, form.btn_DeleteScheduler);
    case JobsAction::Reschedule: {
      // The row must be selected before the buttons are clicked, because they act on the selected
      // job.
      SelectJob(form, number);
      FormDriver driver(ui);
      form.Command1.click();
      driver.choose(form.combo_year, std::to_string(at->year), "--at year");
      driver.choose(form.combo_month, MonthName(at->month), "--at month");
      // The entry is looked up without a leading zero: day 05 is chosen as "5".
      driver.choose(form.combo_dd, std::to_string(at->day), "--at day");
      driver.choose(form.combo_Times, at->timeEntry, "--at time");
      return PressAndJudge(session, form.btn_SaveDateTime);
    }
  }
  // Each case above returns, so this is reached only by a value outside the three actions.
  return kExitRefused;
}

}  // namespace vlrs::cli
