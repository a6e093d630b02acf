#include "cli/report_run.h"

#include "base/date_time.h"
#include "cli/form_driver.h"
#include "cli/session.h"
#include "reports/frm_dr.h"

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

bool RunReportForm(Session& session, Workbook& book, const std::string& sheetName, const DayText& from,
                   const DayText& to) {
  Context& ctx = session.ctx();
  ConsoleUi& ui = session.ui();
  session.clickMenu("Delivery Report");
  if (!ctx.isFormLoaded<frmDR>()) {
    ui.warn("the delivery-report form did not open");
    return false;
  }
  frmDR& form = ctx.form<frmDR>();
  FormDriver driver(ui);
  driver.type(form.txtSheetName, sheetName, "--sheet-name");
  ChooseDay(driver, form.cmbFromDateYear, form.cmbFromDateMonth, form.cmbFromDateDay, from, "--from");
  ChooseDay(driver, form.cmbToDateYear, form.cmbTodateMonth, form.cmbToDateDay, to, "--to");

  const int sheetsBefore = book.sheetCount();
  form.cmdGet.click();
  ctx.collectUnloadedForms();
  if (!session.reportIfNotLoggedIn()) return false;
  // The form unloads itself once the report is written; every refusal leaves it open with its box.
  if (ctx.isFormLoaded<frmDR>() || book.sheetCount() == sheetsBefore) {
    ui.warn("no delivery report was written");
    return false;
  }
  return true;
}

}  // namespace vlrs::cli
