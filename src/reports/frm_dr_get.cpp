// "Get": the checks, the request, and the report written into a new sheet.
#include <exception>
#include <optional>
#include <string>

#include "base/runtime_error.h"
#include "base/text.h"
#include "formkit/progress_window.h"
#include "formkit/send_titles.h"
#include "gateway/pages.h"
#include "gateway/request_body.h"
#include "reports/frm_dr.h"
#include "reports/mode_list.h"
#include "reports/record_progress.h"
#include "reports/report_reply.h"
#include "reports/report_sheet.h"
#include "shell/context.h"

namespace vlrs {

namespace {

constexpr std::string_view kNoWorkbookText = "Work book does not exit. Please check";
constexpr std::string_view kNoWorkbookAnyMoreText = "Work book does not exit";
constexpr std::string_view kRetrievingText = "Please wait - retrieving Delivery Report";
constexpr std::string_view kRowProgressText = "Please wait... Fetching DR For Row No.: ";
constexpr std::string_view kNoResponseText =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!";
// Rounds of event handling run after the progress window is shown and before the request is sent,
// so that its text gets a chance to be drawn.
constexpr int kDrawPumps = 3;

// The date as the request writes it: month and day positions plus 1, no leading zeros, then the year
// list's text (7 March 2010 is "3/7/2010").
std::string RequestDate(const ui::ComboBox& month, const ui::ComboBox& day, const ui::ComboBox& year) {
  return std::to_string(month.listIndex() + 1) + "/" + std::to_string(day.listIndex() + 1) + "/" +
         year.text();
}

// The chosen calendar date; the lists always form one, so anything else is a conversion failure.
LocalDateTime ChosenDate(const SchedulePicker& picker) {
  const auto date = picker.ChosenDate();
  // Thrown inside cmdGet_Click's try block, so the user sees this text through ReportError and no
  // request is sent.
  if (!date) throw RuntimeError(kErrTypeMismatch, "Type mismatch");
  return *date;
}

// Closes the progress window however "Get" ends.
class ProgressGuard {
 public:
  explicit ProgressGuard(Context& ctx) : window_(ctx) {}
  ProgressGuard(const ProgressGuard&) = delete;
  ProgressGuard& operator=(const ProgressGuard&) = delete;
  ~ProgressGuard() {
    try {
      // An exception that leaves a destructor during unwinding ends the program, so whatever
      // unload() throws is swallowed here. On many paths "Get" has already unloaded the window
      // itself, and this is then a second call.
      window_.unload();
    } catch (...) {
      // Nothing more to close.
    }
  }
  ProgressWindow& operator*() { return window_; }
  ProgressWindow* operator->() { return &window_; }

 private:
  ProgressWindow window_;
};

}  // namespace

void frmDR::cmdGet_Click() {
  if (getting_) return;
  getting_ = true;
  // Clears the flag on every way out, early returns and exceptions included. It is declared before
  // the progress guard and so destroyed after it: the progress window is closed before another
  // "Get" can start.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{getting_};
  ui::Ui& ui = ctx_.ui();
  ProgressGuard progress(ctx_);
  try {
    // Null both when ExcelObj was not called yet and when the application has no active workbook;
    // the two get the same message.
    Workbook* book = excelApp_ != nullptr ? excelApp_->activeWorkbook() : nullptr;
    if (book == nullptr) {
      ui.critical(kNoWorkbookText, WebStyleTitle(ctx_));
      return;
    }
    if (!EnsureLoggedIn()) return;

    const std::string sheetName = Trim(txtSheetName.text());
    if (sheetName.empty()) {
      txtSheetName.setFocus();
      ui.critical("Sheet name should not be empty");
      return;
    }

    // With nothing selected the item data counts as 0, which ModeField turns into "ALL". An entry
    // with data 76 gives "L".
    const int modeIndex = cmbMode.listIndex();
    const std::string mode = ModeField(modeIndex >= 0 ? cmbMode.itemData(modeIndex) : 0);

    // Both names are upper-cased, so "report" clashes with an existing "Report". Finding the clash
    // here spares the request; WriteReportSheet still checks the name again before it adds a
    // sheet.
    const std::string wanted = ToUpperAscii(sheetName);
    for (int i = 1; i <= book->sheetCount(); ++i) {
      if (ToUpperAscii(book->sheet(i).name()) == wanted) {
        txtSheetName.setFocus();
        ui.critical("Sheet name(" + txtSheetName.text() + ") already exits.\r\nPlease choose some other");
        return;
      }
    }

    const std::string fromDate = RequestDate(cmbFromDateMonth, cmbFromDateDay, cmbFromDateYear);
    const std::string toDate = RequestDate(cmbTodateMonth, cmbToDateDay, cmbToDateYear);
    // Equal dates pass, so a range of one day is allowed. The dates are compared rather than the
    // request strings, because as text "10/1/2010" would come before "9/1/2010".
    if (ChosenDate(fromPicker_) > ChosenDate(toPicker_)) {
      ui.critical("From date should be less than To Date");
      return;
    }

    RequestBody body;
    body.addCredentials(ctx_)
        .add("FromDate", fromDate)
        .add("ToDate", toDate)
        .add("TOD", mode)
        .addResellerDomain(ctx_.state.ResellerDomain);

    progress->show(kRetrievingText);
    for (int i = 0; i < kDrawPumps; ++i) ui.pumpEvents();

    const HttpReply reply = ctx_.http().post(kPageDeliveryReport, body.text());
    // The capacity goes in before the reply is split, so records the sheet has no row for are
    // counted but not stored.
    const ReportReply answer = ReadReportReply(reply.body, ReportRecordCapacity(*book));
    switch (answer.kind) {
      case ReportReply::Kind::NoResponse:
        ui.info(NoReplyText(kNoResponseText, reply.failedStatus));
        progress->unload();
        return;
      case ReportReply::Kind::NoRecords:
        progress->unload();
        ui.info("No Records Found");
        return;
      case ReportReply::Kind::NoReport:
        ui.info("No Report Found For The Specified Date!!!");
        progress->unload();
        return;
      case ReportReply::Kind::Status:
        progress->unload();
        ui.info(answer.statusText);
        return;
      case ReportReply::Kind::Unmarked:
        progress->unload();
        ui.critical(answer.statusText);
        return;
      case ReportReply::Kind::Report:
        break;
    }

    // Record numbers start at 1 here, as RecordProgress expects. Pumping events for the shown
    // records only keeps a long write from spending its time on the window; a click on "Get" that
    // arrives meanwhile returns at the getting_ check.
    RecordProgress shown(answer.report.records.size());
    WriteReportSheet(*book, sheetName, answer.report, [&](std::size_t r) {
      if (!shown.shows(r)) return;
      progress->setText(std::string(kRowProgressText) + std::to_string(r));
      ui.pumpEvents();
    });
    progress->unload();
    if (answer.report.recordsLeftOut > 0) ui.info(RecordsLeftOutText(answer.report));
    unload();
  } catch (const std::exception& e) {
    // The guard lives outside the try block, so the window still exists here and can be closed
    // before the error message appears.
    progress->unload();
    ReportError(e);
  }
}

// Asks the application for its workbook again, since it may have been closed while the request or
// the write ran. If it is gone, or asking fails, that message replaces the text of `e`.
void frmDR::ReportError(const std::exception& e) {
  Workbook* book = nullptr;
  try {
    book = excelApp_ != nullptr ? excelApp_->activeWorkbook() : nullptr;
  } catch (...) {
    book = nullptr;
  }
  if (book == nullptr) {
    ctx_.ui().critical(kNoWorkbookAnyMoreText);
    return;
  }
  const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
  ctx_.ui().critical(runtime != nullptr ? runtime->description() : std::string(e.what()));
}

}  // namespace vlrs
