#include <string>

#include "cli/cli_error.h"
#include "cli/column_option.h"
#include "cli/commands.h"
#include "cli/form_driver.h"
#include "cli/workbook_open.h"
#include "cli/workbook_save.h"
#include "fill/frm_client_mno_map.h"

namespace vlrs::cli {

// Opens WORKBOOK, shows frmClient_MNO_Map as the add-in's "Fill Mobile Numbers" does once its login
// check passed (the fill talks to no gateway, so no account is asked for), answers its open-file
// dialog with --source, fills its lists and presses Ok, then saves.
int RunFill(const Invocation& inv, const SessionSetup& setup) {
  const FillOptions& o = inv.fill;
  const std::string idColumn = ColumnOption("--id-column", o.idColumn);
  const std::string fillColumn = ColumnOption("--fill-column", o.fillColumn);
  const std::string sourceIdColumn = ColumnOption("--source-id-column", o.sourceIdColumn);
  const std::string sourceMobileColumn = ColumnOption("--source-mobile-column", o.sourceMobileColumn);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  Context& ctx = session.ctx();
  ConsoleUi& ui = session.ui();
  MemoryWorkbook& book = OpenWorkbook(session, o.workbook, o.output.has_value(), std::nullopt);
  const std::filesystem::path target = SaveTarget(book, o.output, false);
  CheckCanSave(session, book, target);

  session.forms().showFillMobileNumbers(session.app());
  if (!ctx.isFormLoaded<frmClient_MNO_Map>()) {
    ui.warn("the fill form did not open");
    return kExitRefused;
  }
  frmClient_MNO_Map& form = ctx.form<frmClient_MNO_Map>();
  FormDriver driver(ui);
  ui.queueOpenFile(o.source.string());
  form.cmdBrowse.click();
  if (driver.formAnswered() || form.sourceWorkbook() == nullptr) throw CliError("the form refused --source");
  if (o.sourceSheet) driver.choose(form.cmbSheetName, *o.sourceSheet, "--source-sheet");
  driver.choose(form.cmbClientID_Col, sourceIdColumn, "--source-id-column");
  driver.choose(form.cmbMNO, sourceMobileColumn, "--source-mobile-column");
  driver.choose(form.cmbActive_SheetName, o.sheet, "--sheet");
  driver.choose(form.cmbActive_ClientID_Col, idColumn, "--id-column");
  driver.choose(form.cmbFill_MNO, fillColumn, "--fill-column");

  form.cmdOk.click();
  ctx.collectUnloadedForms();
  // A fill that went through unloads the form without a word; a failed one shows its box.
  if (driver.formAnswered() || ctx.isFormLoaded<frmClient_MNO_Map>()) {
    ui.warn("the fill did not complete");
    return kExitRefused;
  }
  ui.say("Filled column " + fillColumn + " of sheet " + o.sheet + " from " + o.source.string());
  ui.say("Saved " + SaveWorkbook(session, book, target));
  return kExitSuccess;
}

}  // namespace vlrs::cli
