// Every gateway page the add-in uses, against every way the gateway can fail: no server, an empty
// reply, "<ERROR>", each status code, an HTML error page with status 500, a transfer cut halfway and a
// reply two seconds late. Each case must show the message its command gives for that reply and leave
// nothing behind: no progress window, the normal pointer, the send form back, the workbook untouched.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_commands.h"
#include "account/frm_login.h"
#include "base/cp1252.h"
#include "base/date_time.h"
#include "base/text.h"
#include "formkit/frm_display.h"
#include "gateway/pages.h"
#include "gateway/status_texts.h"
#include "host_session.h"
#include "integration/transport/loopback.h"
#include "reports/frm_dr.h"
#include "scheduler/frm_scheduler.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/settings_keys.h"
#include "support/gateway_suite.h"
#include "workbook_snapshot.h"

namespace vlrs::testing {
namespace {

enum class Fault { NoServer, Empty, Error, Status, Html500, Cut, Slow };

struct FaultCase {
  Fault fault;
  const char* kind;  // the local gateway's name of the fault
  const char* text;  // the status code of Fault::Status
  int delayMs;
};

const FaultCase kFaults[] = {
    {Fault::NoServer, "", "", 0},         {Fault::Empty, "empty", "", 0},
    {Fault::Error, "error", "", 0},       {Fault::Status, "status", "001", 0},
    {Fault::Status, "status", "002", 0},  {Fault::Status, "status", "003", 0},
    {Fault::Status, "status", "0110", 0}, {Fault::Status, "status", "005", 0},
    {Fault::Html500, "http500", "", 0},   {Fault::Cut, "cut", "", 0},
    {Fault::Slow, "delay", "", 2000},
};

std::string FaultName(const FaultCase& f) {
  switch (f.fault) {
    case Fault::NoServer:
      return "no server";
    case Fault::Status:
      return std::string("status ") + f.text;
    case Fault::Slow:
      return "reply after 2 s";
    default:
      return f.kind;
  }
}

// What reaches the add-in for a fault, given the reply the page meant to send: the transport gives
// nothing for no connection, a cut transfer or an error page (a status other than 2xx).
std::string ReplySeen(const FaultCase& f, const std::string& pageReply) {
  switch (f.fault) {
    case Fault::NoServer:
    case Fault::Empty:
    case Fault::Cut:
    case Fault::Html500:
      return "";
    case Fault::Error:
      return "<ERROR>";
    case Fault::Status:
      return f.text;
    case Fault::Slow:
      return pageReply;
  }
  return "";
}

// An error page's status, added to the no-reply text of a command (before the login's question).
std::string WithErrorPageStatus(std::string text) {
  const std::string line = "\n\nThe gateway answered with HTTP status 500 instead of a reply.";
  const auto question = text.find("\n\nDo You Want To Edit Proxy Settings?");
  text.insert(question == std::string::npos ? text.size() : question, line);
  return text;
}

// Whether the page did its work (a send was taken) although the reply failed.
bool PageRan(Fault f) {
  return f == Fault::Cut || f == Fault::Slow;
}

constexpr std::string_view kLoginNoResponse =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!\n\nDo You Want To Edit Proxy "
    "Settings?";
constexpr std::string_view kReportNoResponse =
    "No Response!!!\nPlease Check Your Proxy Settings & Internet Connection!!!";

// The fixed texts of the account status codes, shown the same by every request that knows them.
std::optional<std::string> AccountStatusText(std::string_view reply) {
  if (reply == "001") return "No Balance. Please buy SMS credits from DOZ_Izazureduru";
  if (reply == "002") return "Invalid User Name";
  if (reply == "003") return "Invalid Password";
  if (reply == "0110") return "Your account has been blocked";
  return std::nullopt;
}

std::string WithoutMarkers(std::string_view reply, std::string_view open, std::string_view close) {
  return ReplaceAll(ReplaceAll(reply, open, ""), close, "");
}

bool Marked(std::string_view reply, std::string_view open, std::string_view close) {
  return reply.starts_with(open) || reply.ends_with(close);
}

// ---- What each command shows for a reply (nothing: no message box at all).

using MessageFor = std::function<std::optional<std::string>(const std::string& reply)>;

std::optional<std::string> LoginMessage(const std::string& reply) {
  if (reply.empty()) return std::string(kLoginNoResponse);
  if (reply == "000") return "Logged in successfully";
  if (reply == "<ERROR>") return "Error occured while Logging to DOZ_Izazureduru";
  if (auto text = AccountStatusText(reply)) return text;
  return reply;
}

std::optional<std::string> BalanceMessage(const std::string& reply) {
  constexpr std::string_view open = "<ServerResponse_Balance>", close = "</ServerResponse_Balance>";
  if (!Marked(reply, open, close)) return "Error occured while retrieving SMS balance credits";
  return "Your credit balance is " + WithoutMarkers(reply, open, close);
}

std::optional<std::string> ModesMessage(const std::string& reply) {
  if (!Marked(reply, "<DOZ_Izazureduru>", "</DOZ_Izazureduru>")) {
    return "Error occured while retrieving mode of submissions";
  }
  return "Mode of submissions has been downloaded";
}

std::optional<std::string> TemplateReplyMessage(const std::string& reply) {
  return reply.empty() ? std::string(kCheckConnectionText) : reply;
}

MessageFor SendMessage(int count, bool scheduled) {
  return [count, scheduled](const std::string& reply) -> std::optional<std::string> {
    if (reply.empty()) return std::string(kSendFailureNotice);
    if (reply == "000") {
      return std::to_string(count) +
             (scheduled ? " SMS Messages Scheduled Successfully" : " SMS Messages Sent");
    }
    if (reply == "<ERROR>") return "Error occured while sending SMS messages";
    if (auto text = AccountStatusText(reply)) return text;
    return reply;
  };
}

// Nothing when the reply is a report, which the form writes into a new sheet.
std::optional<std::string> ReportMessage(const std::string& reply) {
  const std::string trimmed = Trim(reply);
  if (trimmed.empty()) return std::string(kReportNoResponse);
  const std::string rest = WithoutMarkers(trimmed, "<VELORANTIS>", "</VELORANTIS>");
  if (rest == "0") return "No Records Found";
  if (rest.empty()) return "No Report Found For The Specified Date!!!";
  if (rest == "005") return "Invalid Parameters";
  if (rest == "<ERROR>") return "Error occured while retrieving delivery report";
  if (auto text = AccountStatusText(rest); text && rest != "001") return text;
  // Records count as a report only between the markers; this request knows no "001".
  if (trimmed.find("VELORANTIS>") == std::string::npos)
    return "The gateway's reply is no delivery report:\n\n" + trimmed;
  return std::nullopt;
}

std::optional<std::string> JobListMessage(const std::string& reply) {
  if (reply == "<ERROR>") return "Error occured while sending SMS messages";
  return AccountStatusText(reply);
}

// ---- The commands, each on its page.

constexpr int kSmallSend = 3;
constexpr int kLargeSend = 1002;  // the first count that takes the bulk pages

struct Harness {
  explicit Harness(const std::string& url) : host(HostOptions{url, {}, false}) {
    book = &host.app->newWorkbook(1);
  }
  frmSendSMS& sendForm() { return *form; }

  HostSession host;
  MemoryWorkbook* book = nullptr;
  frmSendSMS* form = nullptr;
};

struct Operation {
  std::string name;
  std::string_view page;
  std::function<void(Harness&)> prepare;  // runs before the fault is set
  std::function<void(Harness&)> run;
  MessageFor message;
  // What the command kept or changed for the reply it got, beyond its message.
  std::function<void(Harness&, const FaultCase&, const std::string& reply)> check;
  int recipients = 0;  // of a send; 0 for the other commands
};

LocalDateTime Tomorrow(const Harness& h) {
  return AddDays(h.host.ctx.clock().now(), 1);
}

void FillRows(Harness& h, int count, bool scheduled) {
  MemorySheet& sheet = *h.book->activeSheet();
  for (int r = 2; r <= count + 1; ++r) {
    sheet.setValue({r, 1}, CellValue::Number(9800000000.0 + r));
    sheet.setLiteralText({r, 2}, "n" + std::to_string(r));
    if (scheduled) {
      sheet.setValue({r, 4}, CellValue::Date(Tomorrow(h)));
      sheet.setLiteralText({r, 5}, "Reminders");
    }
  }
}

void PrepareSend(Harness& h, int count, bool scheduled) {
  FillRows(h, count, scheduled);
  h.form = &h.host.openSendForm();
  frmSendSMS& f = *h.form;
  f.txtStartRow.setText("2");
  f.txtEndRow.setText(std::to_string(count + 1));
  f.txtMsg.setText("Dear #B#, your order is ready");
  if (scheduled) {
    f.chkSetScheduler.setValue(1);
    f.TabStrip_Scheduler.select(1);  // a date and time per row
    f.cmbSchedulerDateTime.setText("D");
    f.cmbSchedulerTitle.setText("E");
    f.cmbDateTimeFormat.setListIndex(1);  // month first
  }
}

Operation SendOperation(std::string name, std::string_view page, int count, bool scheduled) {
  Operation op;
  op.name = std::move(name);
  op.page = page;
  op.recipients = count;
  op.prepare = [count, scheduled](Harness& h) {
    h.host.logIn("alice", "secret");
    PrepareSend(h, count, scheduled);
  };
  op.run = [](Harness& h) { h.sendForm().cmdSend_Click(); };
  op.message = SendMessage(count, scheduled);
  return op;
}

// Saves one template through the send form, then closes the form.
void SaveOneTemplate(Harness& h) {
  frmSendSMS& f = h.host.openSendForm();
  f.txtMsg.setText("Dear #B#");
  f.txt_MsgName.setText("Greeting");
  f.SaveMsgText_Click();
  f.cmdCancel_Click();
  h.host.ctx.collectUnloadedForms();
  h.host.ui->clearBoxes();
}

// One message sent (scheduled for tomorrow or at once) before the fault, for the report and job lists.
void SendOneMessage(Harness& h, bool scheduled) {
  PrepareSend(h, 1, scheduled);
  h.sendForm().cmdSend_Click();
  h.sendForm().cmdCancel_Click();
  h.host.ctx.collectUnloadedForms();
  h.host.ui->clearBoxes();
  h.form = nullptr;
}

std::vector<Operation> Operations() {
  std::vector<Operation> ops;

  ops.push_back({"login", kPageLoginCheck, [](Harness&) {},
                 [](Harness& h) {
                   frmLogin& f = h.host.ctx.form<frmLogin>();
                   f.txtUserName.setText("alice");
                   f.txtPasswd.setText("secret");
                   f.cmdLogin_Click();
                 },
                 LoginMessage,
                 [](Harness& h, const FaultCase&, const std::string& reply) {
                   EXPECT_EQ(h.host.ctx.state.IsLoggedIn, reply == "000");
                   EXPECT_EQ(h.host.ctx.state.Password.empty(), reply != "000");
                 }});

  ops.push_back({"balance", kPageGetBalance, [](Harness& h) { h.host.logIn("alice", "secret"); },
                 [](Harness& h) { GetCreditsBalance(h.host.ctx); }, BalanceMessage, nullptr});

  ops.push_back({"modes", std::string_view(kPathGetModes).substr(1), [](Harness&) {},
                 [](Harness& h) { GetModeSubmissions(h.host.ctx); }, ModesMessage,
                 [](Harness& h, const FaultCase&, const std::string& reply) {
                   const std::string stored =
                       h.host.ctx.settings().read(kSettingsApp, kSectionStartup, kKeyModes, "(none)");
                   const bool downloaded = Marked(reply, "<DOZ_Izazureduru>", "</DOZ_Izazureduru>");
                   EXPECT_EQ(stored, downloaded
                                         ? WithoutMarkers(reply, "<DOZ_Izazureduru>", "</DOZ_Izazureduru>")
                                         : std::string("(none)"));
                 }});

  ops.push_back({"templates load", kPageUserMessages,
                 [](Harness& h) {
                   h.host.logIn("alice", "secret");
                   SaveOneTemplate(h);
                 },
                 [](Harness& h) { h.form = &h.host.openSendForm(); },
                 [](const std::string&) { return std::optional<std::string>(); },
                 [](Harness& h, const FaultCase&, const std::string& reply) {
                   // Only whole records count.
                   int whole = 0;
                   for (std::size_t at = reply.find("|msg_text|"); at != std::string::npos;
                        at = reply.find("|msg_text|", at + 1)) {
                     ++whole;
                   }
                   EXPECT_EQ(h.sendForm().combo_display_MsgNames.listCount(), whole);
                   EXPECT_EQ(h.sendForm().MessageTemplates.size(), static_cast<std::size_t>(whole));
                 }});

  ops.push_back({"template save", kPageUserMessages,
                 [](Harness& h) {
                   h.host.logIn("alice", "secret");
                   h.form = &h.host.openSendForm();
                   h.sendForm().txtMsg.setText("Dear #B#");
                   h.sendForm().txt_MsgName.setText("Greeting");
                 },
                 [](Harness& h) { h.sendForm().SaveMsgText_Click(); }, TemplateReplyMessage,
                 [](Harness& h, const FaultCase&, const std::string&) {
                   // Kept in the form's list whatever the gateway said.
                   EXPECT_EQ(h.sendForm().combo_display_MsgNames.items(),
                             std::vector<std::string>{"Greeting"});
                 }});

  ops.push_back({"template delete", kPageUserMessages,
                 [](Harness& h) {
                   h.host.logIn("alice", "secret");
                   SaveOneTemplate(h);
                   h.form = &h.host.openSendForm();
                   h.sendForm().combo_display_MsgNames.setListIndex(0);
                   h.host.ui->queueAnswer(ui::Answer::Yes);
                 },
                 [](Harness& h) { h.sendForm().btn_DeleteMsg_Click(); }, TemplateReplyMessage,
                 [](Harness& h, const FaultCase&, const std::string& reply) {
                   EXPECT_EQ(h.sendForm().combo_display_MsgNames.listCount(),
                             reply == "Successfully Deleted!!!" ? 0 : 1);
                 }});

  for (auto [name, page, count, scheduled] :
       {std::tuple{"send", kPageSendBulk, kSmallSend, false},
        std::tuple{"large send", kPageSendBulkLarge, kLargeSend, false},
        std::tuple{"scheduled send", kPageScheduleDynamic, kSmallSend, true},
        std::tuple{"large scheduled send", kPageScheduleLarge, kLargeSend, true}}) {
    ops.push_back(SendOperation(name, page, count, scheduled));
  }

  ops.push_back({"delivery report", kPageDeliveryReport,
                 [](Harness& h) {
                   h.host.logIn("alice", "secret");
                   SendOneMessage(h, false);
                   frmDR& f = h.host.ctx.form<frmDR>();
                   f.ExcelObj(*h.host.app);
                   f.txtSheetName.setText("Report");
                 },
                 [](Harness& h) { h.host.ctx.form<frmDR>().cmdGet_Click(); }, ReportMessage,
                 [](Harness& h, const FaultCase& f, const std::string&) {
                   if (f.fault != Fault::Slow) return;
                   // The whole report: its headings and the one message sent.
                   const MemorySheet* report = h.book->sheetByName("Report");
                   ASSERT_NE(report, nullptr);
                   EXPECT_EQ(report->value({1, 1}), CellValue::Text("Mobile Number"));
                   EXPECT_TRUE(report->bold({1, 1}));
                   EXPECT_EQ(report->value({2, 1}), CellValue::Text("9800000002"));
                   EXPECT_TRUE(report->value({3, 1}).isEmpty());
                 }});

  ops.push_back({"scheduled jobs", kPageScheduledJobs,
                 [](Harness& h) {
                   h.host.logIn("alice", "secret");
                   SendOneMessage(h, true);
                 },
                 [](Harness& h) { h.host.ctx.form<frmScheduler>(); }, JobListMessage,
                 [](Harness& h, const FaultCase& f, const std::string&) {
                   // An error page is read for whatever records its text holds, so only the whole
                   // list and the replies without records are certain.
                   const frmScheduler& form = h.host.ctx.form<frmScheduler>();
                   if (f.fault == Fault::Slow) {
                     EXPECT_EQ(form.listScheduledData.rowCount(), 1);
                   } else {
                     EXPECT_EQ(form.listScheduledData.rowCount(), 0);
                     EXPECT_FALSE(form.btn_DeleteScheduler.enabled());
                   }
                 }});
  return ops;
}

class FaultMatrixTest : public GatewaySuite {
 protected:
  static void SetUpTestSuite() {
    StartGateway(
        {"--account", "alice:secret:100000000", "--reseller-domain", DefaultBuildConstants().resellerDomain});
  }

  // A machine's own proxy must not change what these tests see.
  ScopedProxyEnvironment env_;
};

TEST_F(FaultMatrixTest, EveryPageUnderEveryFaultGivesItsMessageAndLeavesNothingBehind) {
  ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
  const std::string noServer = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());

  for (const Operation& op : Operations()) {
    for (const FaultCase& fault : kFaults) {
      SCOPED_TRACE(op.name + " / " + FaultName(fault));
      gateway().reset();
      Harness h(gateway().baseUrl());
      op.prepare(h);
      const WorkbookSnapshot before = TakeSnapshot(*h.book);
      const std::size_t sentBefore = gateway().outboxSize();
      h.host.ui->clearBoxes();

      if (fault.fault == Fault::NoServer) {
        h.host.pointAt(noServer);
      } else {
        gateway().setFault(op.page, fault.kind, fault.text, fault.delayMs);
      }
      op.run(h);
      h.host.pointAt(gateway().baseUrl());

      const std::string reply = fault.fault == Fault::NoServer
                                    ? std::string()
                                    : ReplySeen(fault, Cp1252ToUtf8(gateway().lastReply()));
      if (fault.fault == Fault::Cut) {
        ASSERT_FALSE(gateway().lastReply().empty()) << "the page sent nothing to cut";
      }

      std::optional<std::string> expected = op.message(reply);
      if (fault.fault == Fault::Html500) {
        // The job list shows nothing for no reply, but says when an error page came instead.
        if (!expected && op.page == kPageScheduledJobs) expected = std::string(kReportNoResponse);
        if (expected) expected = WithErrorPageStatus(*expected);
      }
      if (expected) {
        ASSERT_FALSE(h.host.ui->boxes().empty());
        EXPECT_EQ(h.host.lastBox(), *expected);
      } else {
        EXPECT_TRUE(h.host.ui->boxes().empty()) << h.host.lastBox();
      }
      EXPECT_FALSE(h.host.ctx.isFormLoaded<frmDisplay>());
      EXPECT_EQ(h.host.ui->pointer(), ui::Pointer::Default);

      if (op.recipients > 0) {
        EXPECT_TRUE(h.sendForm().isShown());
        const std::size_t sent = gateway().outboxSize() - sentBefore;
        EXPECT_EQ(sent, PageRan(fault.fault) ? static_cast<std::size_t>(op.recipients) : 0u);
      }
      // Only a reply read as a report may add to the workbook, and then only its own new sheet.
      const bool wroteReport = op.page == kPageDeliveryReport && !expected;
      if (!wroteReport) {
        EXPECT_TRUE(TakeSnapshot(*h.book) == before) << "the workbook changed";
      } else {
        EXPECT_EQ(h.book->sheetCount(), static_cast<int>(before.sheetNames.size()) + 1);
        EXPECT_NE(h.book->sheetByName("Report"), nullptr);
        EXPECT_FALSE(h.host.ctx.isFormLoaded<frmDR>());
      }
      if (op.check) op.check(h, fault, reply);
    }
  }
}

}  // namespace
}  // namespace vlrs::testing
