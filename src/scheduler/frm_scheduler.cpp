/*
 * Lists the jobs scheduled at the gateway and lets the user delete one or move it to another time.
 * Loading the form fetches the list first and then sets up the date picker. Clicking a row copies
 * its delivery time into the picker, and saving reads the picker back. Delete and save follow the
 * same path: take title and IDs from the selected row, post the request, show the reply, and
 * change the list only if the reply contains the success mark. The list is therefore updated
 * locally and not fetched again.
 */
#include "scheduler/frm_scheduler.h"

#include <exception>
#include <vector>

#include "base/runtime_error.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "scheduler/scheduled_jobs.h"
#include "scheduler/scheduler_requests.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr int kCaptionBlanks = 107;
constexpr std::string_view kSuccessMark = "Success";  // exact letter case
constexpr std::string_view kNoResponseText =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!";

// A RuntimeError is shown with its own description, other exceptions with their what() text.
std::string ErrorText(const std::exception& e) {
  const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
  return runtime != nullptr ? runtime->description() : std::string(e.what());
}

// "Please Select Date & Time Greater Than '2010 January 5 10:23:45 AM'".
std::string PastMomentText(const LocalDateTime& now) {
  return "Please Select Date & Time Greater Than '" + std::to_string(now.year) + " " + MonthName(now.month) +
         " " + std::to_string(now.day) + " " + FormatDateTime(now, "h:nn:ss AM/PM") + "'";
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

frmScheduler::frmScheduler(Context& ctx)
    : ui::Form("frmScheduler"), ctx_(ctx), picker_(ctx, {combo_dd, combo_month, combo_year, &combo_Times}) {
  SetDesignState();
}

void frmScheduler::SetDesignState() {
  setCaption(" Scheduler" + std::string(kCaptionBlanks, ' '));
  setKeyPreview(true);
  LayOutControls();

  ui::Font listFont = listScheduledData.font();
  listFont.name = "Microsoft Sans Serif";
  listScheduledData.setFont(listFont);
  const int titleWidth = 2880;
  listScheduledData.addColumn("Scheduler Title", titleWidth);
  listScheduledData.addColumn("Number Of SMS", titleWidth / 2);
  listScheduledData.addColumn("Delivery Date & Time", titleWidth);
  // The width of 15 twips is one pixel at 96 dpi. The delete and save commands read the IDs from
  // this cell, so the column must stay even though nobody reads it on screen.
  listScheduledData.addColumn("IDs", 15);  // carried, not shown

  btn_DeleteScheduler.setCaption("&Delete Scheduler");
  Command1.setCaption("&Edit DateTime");
  frameEditDateTime.setCaption("Edit Date And Time :-");
  frameEditDateTime.setVisible(false);
  Label4.setCaption("Date");
  Label7.setCaption("Time");
  picker_.ShowDesignTexts();
  // The months and times can be filled now; the year list depends on the clock and waits for
  // Form_Load.
  picker_.FillMonthList();
  picker_.FillTimeList();
  btn_SaveDateTime.setCaption("&Save");
  btn_CloseEditDateTime.setCaption("x");
  btn_CloseEditDateTime.setToolTip("Close");
  ui::Font closeFont = btn_CloseEditDateTime.font();
  closeFont.name = "Trebuchet MS";
  btn_CloseEditDateTime.setFont(closeFont);

  // Both events lead to the same handler. Should one click raise both, the second run only shows
  // the same moment again.
  listScheduledData.onItemClick = [this] { listScheduledData_Click(); };
  listScheduledData.onClick = [this] { listScheduledData_Click(); };
  btn_DeleteScheduler.onClick = [this] { btn_DeleteScheduler_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  btn_SaveDateTime.onClick = [this] { btn_SaveDateTime_Click(); };
  btn_CloseEditDateTime.onClick = [this] { btn_CloseEditDateTime_Click(); };
  combo_dd.onClick = [this] { combo_dd_Click(); };
  combo_month.onClick = [this] { combo_month_Click(); };
  combo_year.onClick = [this] { combo_year_Click(); };
}

// Geometry in twips relative to the container: the list on top, its commands below, and the edit
// panel under them.
void frmScheduler::LayOutControls() {
  setWidth(7800);
  setHeight(kHeightWithoutEditPanel);

  // A null container places the control on the form itself; the controls of the edit panel name
  // the frame, and their positions count from its corner.
  Place(listScheduledData, nullptr, 120, 120, 7440, 3000);
  Place(btn_DeleteScheduler, nullptr, 120, 3240, 1815, 375);
  Place(Command1, nullptr, 2055, 3240, 1815, 375);

  Place(frameEditDateTime, nullptr, 120, 3720, 7440, 1695);
  Place(btn_CloseEditDateTime, &frameEditDateTime, 7080, 120, 255, 255);
  Place(Label4, &frameEditDateTime, 240, 480, 600, 255);
  Place(combo_dd, &frameEditDateTime, 960, 435, 780, 315);
  Place(combo_month, &frameEditDateTime, 1800, 435, 1500, 315);
  Place(combo_year, &frameEditDateTime, 3360, 435, 1200, 315);
  Place(Label7, &frameEditDateTime, 240, 900, 600, 255);
  Place(combo_Times, &frameEditDateTime, 960, 855, 1500, 315);
  Place(btn_SaveDateTime, &frameEditDateTime, 4680, 855, 1215, 375);

  int tab = 0;
  // The order of this list is the tab order, from 0 for the job list to 8 for the close button.
  // The casts give the elements one common type, which the braced list needs.
  for (ui::Control* c :
       {static_cast<ui::Control*>(&listScheduledData), static_cast<ui::Control*>(&btn_DeleteScheduler),
        static_cast<ui::Control*>(&Command1), static_cast<ui::Control*>(&combo_dd),
        static_cast<ui::Control*>(&combo_month), static_cast<ui::Control*>(&combo_year),
        static_cast<ui::Control*>(&combo_Times), static_cast<ui::Control*>(&btn_SaveDateTime),
        static_cast<ui::Control*>(&btn_CloseEditDateTime)}) {
    c->setTabIndex(tab++);
  }
}

// ---- Load and Escape

void frmScheduler::Form_Load() {
  GetScheduledSMSDetails();
  try {
    // The years must be in the list before the first of them can be selected.
    picker_.FillYearList(picker_.Now().year, 6);
    // The first year, then the current month: the days follow, then today and the next slot.
    picker_.SelectFirstYearAndCurrentMonth();
  } catch (...) {
    // The panel keeps its design texts; the user can still choose.
  }
}

void frmScheduler::Form_KeyPress(int& keyAscii) {
  if (keyAscii != ui::kKeyEscape) return;
  // Zeroing the code marks the key as used, so Escape does not also reach the control that has the
  // focus.
  keyAscii = 0;
  unload();
}

// The edit button is not switched here: the panel can be opened without any jobs, but its save
// button stays disabled.
void frmScheduler::EnableJobCommands(bool enabled) {
  btn_SaveDateTime.setEnabled(enabled);
  btn_DeleteScheduler.setEnabled(enabled);
}

// ---- The job list

void frmScheduler::GetScheduledSMSDetails() {
  HttpReply answer;
  try {
    answer = ctx_.http().post(kPageScheduledJobs, JobListBody(ctx_));
  } catch (...) {
    // No request could be made (the password cannot be scrambled): as no reply.
    answer = HttpReply();
  }
  const std::string& reply = answer.body;
  // At most one message appears, from the first test that matches. An empty reply without a failed
  // status passes this test only if StatusText knows it, and the next one not at all.
  if (const auto status = StatusText(reply, RequestKind::Send)) {
    ctx_.ui().info(*status);
  } else if (reply.empty() && answer.failedStatus != 0) {
    ctx_.ui().info(NoReplyText(kNoResponseText, answer.failedStatus));
  } else if (IsMalformedJobList(reply)) {
    ctx_.ui().critical(std::string(kMalformedJobListText) + ReplyExcerpt(reply));
  }
  // The old rows go whatever the reply was, so after a failed fetch the list does not show jobs
  // from an earlier one.
  listScheduledData.clearRows();

  std::vector<ScheduledJob> jobs;
  try {
    jobs = ReadScheduledJobs(reply, ctx_.clock().now());
  } catch (...) {
    // A reply that cannot be read counts as a list without jobs, which disables delete and save
    // below.
    jobs.clear();
  }
  EnableJobCommands(!jobs.empty());
  if (jobs.empty()) return;
  // Each job goes on top, so the list shows the reply's last job first.
  for (ScheduledJob& job : jobs) {
    // The cells follow the order of the addColumn calls: title, count, delivery time, IDs. The
    // column constants used by the click handlers rely on it.
    listScheduledData.insertRow(
        {std::move(job.title), std::to_string(job.count), std::move(job.delivery), std::move(job.ids)}, 0);
  }
  ui::Font font = listScheduledData.font();
  font.size = 9;
  listScheduledData.setFont(font);
  // Clears the selection, so delete and save ask for a choice until the user clicks a job.
  listScheduledData.select(-1);
}

// Finds a job's row again after a request, instead of trusting the row number from before it.
// Title and IDs must both match; the first match wins, and -1 means the job is no longer listed.
// The size test comes first because a shorter row has no IDs cell to read.
int frmScheduler::RowOfJob(std::string_view title, std::string_view ids) const {
  const auto& rows = listScheduledData.rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].size() > kIdsColumn && rows[i][kTitleColumn] == title && rows[i][kIdsColumn] == ids) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// What the user is shown for a reply to delete or reschedule.
std::string ReplyText(const HttpReply& reply) {
  if (reply.body.empty()) return NoReplyText(kNoResponseText, reply.failedStatus);
  return StatusTextOrReply(reply.body, RequestKind::Send);
}

}  // namespace

void frmScheduler::listScheduledData_Click() {
  const int row = listScheduledData.selectedIndex();
  if (listScheduledData.rowCount() == 0 || row < 0) return;
  try {
    const auto& cells = listScheduledData.rows()[static_cast<std::size_t>(row)];
    // A row too short to have a delivery cell, like a text that does not parse, leaves the picker
    // unchanged.
    if (cells.size() <= kDeliveryColumn) return;
    if (const auto moment = ParseDeliveryText(cells[kDeliveryColumn])) picker_.ShowMoment(*moment);
  } catch (...) {
    // A row that cannot be followed leaves the panel as it was.
  }
}

// ---- Delete

void frmScheduler::btn_DeleteScheduler_Click() {
  ui::Ui& ui = ctx_.ui();
  try {
    const int row = listScheduledData.selectedIndex();
    if (listScheduledData.rowCount() == 0 || row < 0) {
      ui.info("Please Select Scheduler To Delete!!!");
      return;
    }
    const auto& cells = listScheduledData.rows()[static_cast<std::size_t>(row)];
    // Title and IDs are copied, not referenced, so they stay valid for RowOfJob even if the rows
    // change during the request.
    const std::string title = cells.at(kTitleColumn);
    const std::string ids = cells.at(kIdsColumn);
    const ui::Answer answer = ui.messageBox("Do You Really Want To Delete Scheduler? \n\"" + title + "\"",
                                            ui::Buttons::YesNo, ui::Icon::Critical, ui::kMessageTitle);
    if (answer != ui::Answer::Yes) return;

    const HttpReply reply = ctx_.http().post(kPageEditDeleteScheduler, DeleteJobBody(ctx_, ids));
    ui.info(ReplyText(reply));
    // Without the mark the job stays listed, since the reply does not confirm that it was deleted.
    if (!Contains(reply.body, kSuccessMark)) return;
    const int current = RowOfJob(title, ids);
    if (current >= 0) listScheduledData.removeRow(current);
    // Removing the last job leaves nothing to delete or move, so both commands are switched off as
    // after an empty fetch.
    if (listScheduledData.rowCount() == 0) EnableJobCommands(false);
  } catch (const std::exception& e) {
    ui.critical(ErrorText(e));
  }
}

// ---- Edit panel and reschedule

void frmScheduler::Command1_Click() {
  ShowEditPanel(true);
}

void frmScheduler::btn_CloseEditDateTime_Click() {
  ShowEditPanel(false);
}

void frmScheduler::ShowEditPanel(bool shown) {
  frameEditDateTime.setVisible(shown);
  // Without the panel the window ends below the buttons instead of leaving the panel's room empty.
  setHeight(shown ? kHeightWithEditPanel : kHeightWithoutEditPanel);
}

void frmScheduler::btn_SaveDateTime_Click() {
  ui::Ui& ui = ctx_.ui();
  try {
    const int row = listScheduledData.selectedIndex();
    if (listScheduledData.rowCount() == 0 || row < 0) {
      ui.info("Please Select Scheduler To Edit!!!");
      return;
    }
    const LocalDateTime now = ctx_.clock().now();
    // The new time is sent as minutes from the local clock, so with a clock set too far back the
    // request would carry a wrong distance.
    if (now.year < kEarliestScheduleYear) {
      ui.info("Please Correct Your System Clock And Submit Again.");
      return;
    }
    const auto moment = picker_.ChosenMoment();
    // A moment equal to now is refused too, and so is a choice that forms no valid moment.
    if (!moment || *moment <= now) {
      ui.info(PastMomentText(now));
      // Moves the picker to the current year and month, so the user corrects the choice from
      // there.
      picker_.SelectYear(now.year);
      picker_.SelectMonth(now.month);
      return;
    }

    const auto& cells = listScheduledData.rows()[static_cast<std::size_t>(row)];
    const std::string title = cells.at(kTitleColumn);
    const std::string ids = cells.at(kIdsColumn);
    // The request gets this distance in minutes, not the date. It starts from the same `now` as
    // the check above, so both judge the chosen moment by one clock reading.
    const std::int64_t minutes = MinuteBoundaries(now, *moment);
    const HttpReply reply = ctx_.http().post(kPageEditDeleteScheduler, RescheduleJobBody(ctx_, ids, minutes));
    ui.info(ReplyText(reply));
    // A refused move leaves the job where the gateway still has it.
    if (!Contains(reply.body, kSuccessMark)) return;
    // The cell gets the new time as text, which listScheduledData_Click later parses back into the
    // picker, so the format must remain one that ParseDeliveryText can read.
    const int current = RowOfJob(title, ids);
    if (current >= 0)
      listScheduledData.setCell(current, kDeliveryColumn, FormatDateTime(*moment, kDeliveryFormat));
    // Reached only after success; a refusal or an error leaves the panel open with the user's
    // choice.
    ShowEditPanel(false);
  } catch (const std::exception& e) {
    ui.critical(ErrorText(e));
  }
}

// ---- Picker

void frmScheduler::combo_dd_Click() {
  // The three picker handlers only pass the event on; how day, month and year affect each other is
  // left to picker_.
  picker_.DayChosen();
}

void frmScheduler::combo_month_Click() {
  picker_.MonthChosen();
}

void frmScheduler::combo_year_Click() {
  picker_.YearChosen();
}

}  // namespace vlrs
