/*
 * Drives the delivery-report form the way a user would: opens it from the menu, types the sheet
 * name, picks both days and presses Get. The form returns no result, so the outcome is read from
 * what it leaves behind: whether it is still loaded, whether the workbook gained a sheet, and
 * which boxes appeared after the press.
 */
#include "cli/report_run.h"

#include "base/date_time.h"
#include "cli/form_driver.h"
#include "cli/session.h"
#include "reports/frm_dr.h"
#include "reports/report_sheet.h"

namespace vlrs::cli {

namespace {

void ChooseDay(FormDriver& d, ui::ComboBox& year, ui::ComboBox& month, ui::ComboBox& day, const DayText& when,
               const std::string& option) {
  // Year and month first: each refills the day list.
  d.choose(year, std::to_string(when.year), option + " year");
  d.choose(month, MonthName(when.month), option + " month");
  d.choose(day, std::to_string(when.day), option + " day");
}

}  // namespace

ReportWritten RunReportForm(Session& session, Workbook& book, const std::string& sheetName,
                            const DayText& from, const DayText& to) {
  Context& ctx = session.ctx();
  ConsoleUi& ui = session.ui();
  session.clickMenu("Delivery Report");
  if (!ctx.isFormLoaded<frmDR>()) {
    ui.warn("the delivery-report form did not open");
    return ReportWritten::Refused;
  }
  frmDR& form = ctx.form<frmDR>();
  FormDriver driver(ui);
  driver.type(form.txtSheetName, sheetName, "--sheet-name");
  ChooseDay(driver, form.cmbFromDateYear, form.cmbFromDateMonth, form.cmbFromDateDay, from, "--from");
  ChooseDay(driver, form.cmbToDateYear, form.cmbTodateMonth, form.cmbToDateDay, to, "--to");

  // Both counts are taken just before the click, so that only a sheet or box added by this press
  // is counted.
  const int sheetsBefore = book.sheetCount();
  const std::size_t boxesBefore = ui.boxes().size();
  form.cmdGet.click();
  ctx.collectUnloadedForms();
  // Asked before the general check below, so that a failed login gets its own explanation.
  if (!session.reportIfNotLoggedIn()) return ReportWritten::Refused;
  // The form unloads itself once the report is written; every refusal leaves it open with its box.
  if (ctx.isFormLoaded<frmDR>() || book.sheetCount() == sheetsBefore) {
    ui.warn("no delivery report was written");
    return ReportWritten::Refused;
  }
  const auto& boxes = ui.boxes();
  for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
    if (boxes[i].text.starts_with(kRecordsLeftOutOpening)) return ReportWritten::InPart;
  }
  return ReportWritten::Whole;
}

}  // namespace vlrs::cli
