#include <string>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/password_source.h"
#include "cli/report_run.h"
#include "cli/terminal.h"
#include "cli/workbook_open.h"
#include "cli/workbook_save.h"
#include "host/memory_host.h"

namespace vlrs::cli {

namespace {

DayText DayOption(const std::string& option, const std::string& value) {
  const auto day = ParseDayText(value);
  if (!day) throw CliError(option + " " + value + ": give a day as M/D/YYYY, e.g. 3/7/2010", kExitUsage);
  return *day;
}

}  // namespace

// Opens WORKBOOK, fetches the delivery reports into a new sheet through frmDR and saves the workbook
// (to --output, else over WORKBOOK; a .csv gets a new .xlsx beside it). Whether it can be saved there
// is known before the gateway is asked.
int RunReport(const Invocation& inv, const SessionSetup& setup) {
  const ReportOptions& o = inv.report;
  const DayText from = DayOption("--from", o.from);
  const DayText to = DayOption("--to", o.to);
  RequireUtf8("--sheet-name", o.sheetName);
  const std::string password = AccountPassword(inv.account, setup.terminal);
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  // Saved under --output, the file itself stays as it was.
  MemoryWorkbook& book = OpenWorkbook(session, o.workbook, o.output.has_value(), std::nullopt);
  const std::filesystem::path target = SaveTarget(book, o.output, true);
  CheckCanSave(session, book, target);
  session.answerLogins(inv.account.user, password);
  const ReportWritten written = RunReportForm(session, book, o.sheetName, from, to);
  if (written == ReportWritten::Refused) return kExitRefused;
  session.ui().say("Delivery report written to the new sheet " + book.activeSheet()->name());
  session.ui().say("Saved " + SaveWorkbook(session, book, target));
  if (written == ReportWritten::InPart) {
    session.ui().warn("the delivery report was not written whole: records did not fit into the sheet");
    return kExitRefused;
  }
  return kExitSuccess;
}

}  // namespace vlrs::cli
