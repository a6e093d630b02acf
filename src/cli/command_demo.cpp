/*
 * Runs a complete send against a gateway started in this process. RunDemo checks the sample
 * workbook, then Demo starts the gateway, points a session at it, logs in, sends, fetches the
 * report and saves a copy of the workbook. The steps go through the same menus and forms as the
 * other commands and depend on their order: the address is known once the gateway runs, and the
 * report is written into the workbook that the send used.
 */
#include <filesystem>
#include <random>
#include <string>

#include "account/frm_proxy_settings.h"
#include "base/date_time.h"
#include "base/runtime_error.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/report_run.h"
#include "cli/send_run.h"
#include "cli/temp_dir.h"
#include "cli/workbook_open.h"
#include "demo/demo_gateway.h"
#include "shell/build_constants.h"

namespace vlrs::cli {

namespace {

constexpr const char* kDemoUser = "demo";
constexpr std::int64_t kDemoCredits = 1000;
constexpr const char* kWorkbookName = "customers.xlsx";
constexpr const char* kDemoMessage = "Dear #B#, your due is #C#";
constexpr const char* kReportSheet = "Delivery Report";

std::filesystem::path SampleWorkbook() {
  return std::filesystem::path(VLRS_EXAMPLES_DIR) / kWorkbookName;
}

// A fresh password for the demo account of this run only.
std::string RandomPassword() {
  std::random_device device;
  // Both ends are included, so a draw from 0 to 15 picks one of the sixteen characters; twenty
  // draws make the password.
  std::uniform_int_distribution<int> digit(0, 15);
  std::string password;
  for (int i = 0; i < 20; ++i) password += "0123456789abcdef"[digit(device)];
  return password;
}

// The demo talks to loopback: no proxy of the machine may stand in between. Chosen on the proxy form
// like a user would, and saved in the demo's own settings folder.
void ConnectDirectly(Session& session) {
  // Registered before the click that opens the form, so that the answer is ready when it appears.
  session.ui().onModal("frmProxySettings", [](ui::Form& f) {
    auto& form = dynamic_cast<frmProxySettings&>(f);
    form.cboProxyType.setListIndex(form.cboProxyType.find(frmProxySettings::kDirectItem));
    form.cmdOk.click();
  });
  session.clickMenu("Proxy Settings");
  session.leaveProxyFormUnchanged();
}

// The sheet as the report wrote it, one line a row, its cells' texts joined by " | ".
void PrintSheet(ConsoleUi& ui, const MemorySheet& sheet) {
  const auto used = sheet.usedRange();
  // A sheet without a used range prints nothing.
  if (!used) return;
  for (int row = used->first.row; row <= used->last.row; ++row) {
    std::string line;
    for (int column = used->first.column; column <= used->last.column; ++column) {
      // Compared with the first used column rather than a fixed number, as the used range may
      // begin further right.
      if (column != used->first.column) line += " | ";
      line += sheet.text({row, column});
    }
    ui.say("  " + line);
  }
}

// Fills the options a command line would fill and lets ReadSendRequest turn them into a request.
// Rows 2 to 11 are ten rows; Demo spells out the same rows and column in its text, so change both
// together.
SendRequest DemoSend(const std::filesystem::path& workbook) {
  SendOptions o;
  o.workbook = workbook;
  o.start = "2";
  o.end = "11";
  o.mobileColumn = "D";
  o.message = kDemoMessage;
  return ReadSendRequest(o);
}

int Demo(const SessionSetup& base, const std::filesystem::path& sample) {
  // Declared first and so destroyed last: the gateway and the session, whose settings and journal
  // lie in this folder, are gone before it is removed.
  ScopedTempDir settings("vlrs-demo-settings-");

  const std::string password = RandomPassword();
  demo::DemoGateway gateway(DefaultBuildConstants().resellerDomain, kDemoUser, password, kDemoCredits);
  try {
    gateway.start();
  } catch (const std::exception& e) {
    throw CliError(std::string("the local gateway did not start: ") + e.what());
  }
  std::cout << "Local gateway: " << gateway.baseUrl() << " (account \"" << kDemoUser << "\" with "
            << kDemoCredits << " credits)\n";
  std::cout << "Settings of this run: " << settings.path().string() << " (removed at the end)\n";

  // Keeps the caller's answers and terminal, but sends settings and journal entries to the
  // temporary folder instead of the user's own.
  SessionSetup setup = base;
  setup.gatewayOverride = gateway.baseUrl();
  setup.configDir = settings.path();
  setup.journalFile = settings.path() / "journal.sqlite";
  Session session(setup, std::cout, std::cerr);
  if (!session.connected()) return kExitRefused;
  ConsoleUi& ui = session.ui();
  // Comes before the login so that the login request already goes out without a proxy.
  ConnectDirectly(session);

  session.answerLogins(kDemoUser, password);
  if (!session.login()) return kExitRefused;
  ui.say("Balance before the send:");
  session.clickMenu("Get Credits Balance");

  Workbook& book = OpenWorkbook(session, sample, true, std::nullopt);
  ui.say("Workbook: " + sample.string());
  ui.say(std::string("Sending \"") + kDemoMessage + "\" to rows 2 to 11, mobile numbers in column D");
  const int sent = RunSendForm(session, DemoSend(sample));
  if (sent != kExitSuccess) return sent;

  ui.say("Delivered by the gateway:");
  for (const demo::DemoGateway::Message& m : gateway.outbox()) ui.say("  " + m.number + "  " + m.text);
  ui.say("Balance after the send:");
  session.clickMenu("Get Credits Balance");

  const LocalDateTime now = session.ctx().clock().now();
  const DayText today{now.year, now.month, now.day};
  ui.say(std::string("Fetching today's delivery report into the new sheet \"") + kReportSheet + "\"");
  if (RunReportForm(session, book, kReportSheet, today, today) == ReportWritten::Refused) return kExitRefused;
  PrintSheet(ui, *session.app().activeSheet());

  // A plain path and not a ScopedTempDir, so this function does not remove the folder and the user
  // can open the copy afterwards.
  const std::filesystem::path copy = MakeTempDir("vlrs-demo-") / kWorkbookName;
  try {
    session.app().saveAs(book, copy.string());
  } catch (const RuntimeError& e) {
    throw CliError("cannot save the workbook copy " + copy.string() + ": " + e.description());
  }
  ui.say("Workbook copy saved to " + copy.string());
  gateway.stop();
  return kExitSuccess;
}

}  // namespace

int RunDemo(const Invocation& inv, const SessionSetup& setup) {
  // Only a note: the run goes on, and Demo overwrites both values in its copy of the setup.
  if (inv.global.gateway || inv.global.configDir) {
    std::cerr << "vlrs: demo runs its own local gateway and a temporary settings folder; --gateway and "
                 "--config-dir are not used\n";
  }
  const std::filesystem::path sample = SampleWorkbook();
  // Checked first, so that a missing sample ends the command before a gateway or a folder exists.
  if (!std::filesystem::is_regular_file(sample))
    throw CliError("the sample workbook is missing: " + sample.string());
  return Demo(setup, sample);
}

}  // namespace vlrs::cli
