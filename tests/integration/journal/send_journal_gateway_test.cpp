// The send journal under the real row-wise send, the real transport and the local gateway: a lost
// answer, and a process killed between the journal write and the post, make the next send of the
// same numbers ask; the journal file keeps no password in any form.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "gateway/journaling_http_client.h"
#include "gateway/status_texts.h"
#include "gateway/url_encode.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "platform/curl_http_client.h"
#include "platform/sqlite_send_journal.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"
#include "send/frm_send_sms.h"
#include "shell/build_constants.h"
#include "shell/context.h"
#include "shell/gateway_address.h"
#include "submit/send_engines.h"
#include "support/local_gateway.h"
#include "support/temp_dir.h"
#include "ui/headless_ui.h"

namespace vlrs::testing {
namespace {

// The starting time of each station's clock; it appears in questions and in the history as
// 12/18/2026 10:02:00 AM.
const LocalDateTime kNow{2026, 12, 18, 10, 2, 0};
constexpr std::string_view kPassword = "Pa55word-9";
constexpr std::string_view kSendPage = "SMS_Excel/SaveExcelData_V2.asp";

// A transport that takes the process down as a submission would leave (other requests get no reply).
class DiesAtThePost : public HttpClient {
 public:
  HttpReply post(std::string_view pagePath, std::string_view) override {
    // SIGKILL cannot be caught, so no destructor or later write runs: the journal keeps just what
    // was written before the post.
    if (IsBulkSendPage(pagePath)) ::raise(SIGKILL);
    return {};
  }
  HttpReply get(std::string_view) override { return {}; }
};

using TransportFactory = std::function<std::unique_ptr<HttpClient>(Context&, ui::Ui&)>;

// One user at the send form: a saved workbook, the send engines, and the journaling transport in
// front of `transport` writing to `journalFile`.
struct SendStation {
  SendStation(const std::string& gatewayUrl, const std::filesystem::path& journalFile,
              const TransportFactory& transport) {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    // The real transport is built here, inside the journaling one, from the Ui already handed
    // over. The journal path is captured by value, so the factory does not depend on the
    // constructor's argument staying alive.
    auto journaling = std::make_unique<JournalingHttpClient>(
        transport(ctx, *ui), ctx, [journalFile] { return std::make_unique<SqliteSendJournal>(journalFile); });
    SendChecks checks;
    // The pointer is taken before the move below. Moving the unique_ptr does not move the object,
    // so the send engines can ask the same client that the Context owns and posts through.
    checks.resend = journaling.get();
    ctx.setHttp(std::move(journaling));
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
    auto clockPort = std::make_unique<FixedClock>(kNow);
    clock = clockPort.get();
    ctx.setClock(std::move(clockPort));
    ctx.setRandom(std::make_unique<ScriptedRandom>(std::deque<double>{0.3}));
    auto appPort = std::make_unique<MemoryApplication>();
    MemoryWorkbook& book = appPort->newWorkbook(1);
    // This path and the sheet's name are what the tests later expect in the journal rows.
    book.setPath("/data/customers.xlsx");
    sheet = book.activeSheet();
    ctx.setApp(std::move(appPort));
    ctx.setGatewayOverride(gatewayUrl);
    ApplyGatewayAddress(ctx);
    ctx.state.ProxyType = 1;  // direct: loopback needs no proxy
    ctx.state.ResellerDomain = ctx.constants().resellerDomain;
    ctx.state.UserName = "alice";
    ctx.state.Password = std::string(kPassword);
    ctx.state.IsLoggedIn = true;
    InstallSendEngines(ctx, std::move(checks));

    // The form is created only now, when the login, the address and the engines are in place.
    form = &ctx.form<frmSendSMS>();
    form->ExcelObj(ctx.app());
    ui->showModeless(*form);
    form->cmbMobileNumbersCell.setText("A");
    form->txtMsg.setText("Your order is ready");
    // Drops whatever opening the form has shown, so that lastBox() and questions() start from
    // nothing.
    ui->clearBoxes();
  }

  // The numbers in column A from row 2 on, and those rows chosen.
  void numbers(const std::vector<double>& list) {
    // Rows 2 to 2001 are emptied first, so a short list leaves nothing of a longer one behind. The
    // clearing covers lists of up to 2000 numbers.
    for (int r = 2; r < 2 + 2000; ++r) sheet->setValue({r, 1}, CellValue());
    for (std::size_t i = 0; i < list.size(); ++i) {
      sheet->setValue({static_cast<int>(i) + 2, 1}, CellValue::Number(list[i]));
    }
    form->txtStartRow.setText("2");
    // Three numbers fill rows 2 to 4, so the end row is 3 + 1 = 4.
    form->txtEndRow.setText(std::to_string(list.size() + 1));
  }
  void pressSend() { form->cmdSend_Click(); }
  std::string lastBox() const { return ui->boxes().empty() ? std::string() : ui->lastBox().text; }
  // Picks out the Yes/No boxes, leaving aside the outcome messages. They accumulate over the sends
  // of a station, so a second question makes the count two.
  std::vector<ui::HeadlessUi::Box> questions() const {
    std::vector<ui::HeadlessUi::Box> out;
    for (const auto& b : ui->boxes()) {
      if (b.buttons == ui::Buttons::YesNo) out.push_back(b);
    }
    return out;
  }

  // Owns the objects the pointers below lead to, so those are valid only as long as the station
  // lives.
  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  FixedClock* clock = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;
};

TransportFactory Curl() {
  return [](Context& ctx, ui::Ui& ui) { return std::make_unique<CurlHttpClient>(ctx.state, ui); };
}

const std::vector<double> kCustomers = {9800000001, 9800000002, 9800000003};

// The gateway process is shared by the whole suite and reset before each test, while the temporary
// folder, and so the journal in it, is new for each test.
class SendJournalGatewayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gateway_ = new LocalGateway({"--account", "alice:" + std::string(kPassword) + ":100000",
                                 "--reseller-domain", DefaultBuildConstants().resellerDomain});
  }
  static void TearDownTestSuite() {
    delete gateway_;
    gateway_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(gateway().baseUrl().empty()) << "the local gateway did not start";
    gateway().reset();
  }
  static LocalGateway& gateway() { return *gateway_; }

  // Each call makes a new user on the test's one journal file, so a later station finds what an
  // earlier one, or a killed process, has left there.
  std::unique_ptr<SendStation> station(const TransportFactory& transport = Curl()) {
    return std::make_unique<SendStation>(gateway().baseUrl(), journalFile(), transport);
  }
  std::filesystem::path journalFile() const { return dir.path() / kSendJournalFileName; }
  // Opens the file through a connection of its own, so the rows are read from the file and not
  // from a station's memory. The newest submission comes first.
  std::vector<JournalEntry> history() const { return SqliteSendJournal(journalFile()).history(std::nullopt); }

  TempDir dir;

 private:
  static LocalGateway* gateway_;
};

LocalGateway* SendJournalGatewayTest::gateway_ = nullptr;

TEST_F(SendJournalGatewayTest, AnEmptyAnswerThenTheSameSendAsksNoSendsNothingYesSends) {
  auto user = station();
  user->numbers(kCustomers);
  // The fault holds for one request: the first send gets an empty reply, and the send answered
  // with Yes further down goes through.
  gateway().setFault(kSendPage, "empty");
  user->pressSend();
  EXPECT_EQ(user->lastBox(), std::string(kSendFailureNotice));
  EXPECT_TRUE(user->questions().empty());
  ASSERT_EQ(gateway().requestsTo(kSendPage).size(), 1u);

  // The clock now stands at 10:07, yet the question has to name 10:02, the time of the first
  // submission.
  user->clock->advanceSeconds(5 * 60);
  user->ui->queueAnswer(ui::Answer::No);
  user->pressSend();
  const auto asked = user->questions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text,
            "3 mobile numbers of this submission were already submitted on 12/18/2026 10:02:00 AM, and no "
            "answer came back from the gateway.\r\n"
            "Those messages may already have been delivered.\r\n\r\n"
            "Do you want to send to these numbers again?");
  EXPECT_EQ(asked[0].title, "DOZ_Izazureduru");
  EXPECT_EQ(asked[0].icon, ui::Icon::Information);
  EXPECT_EQ(user->lastBox(), kNotSentAgainReply) << "the send's outcome says nothing was sent";
  EXPECT_EQ(gateway().requestsTo(kSendPage).size(), 1u) << "No sends nothing";
  EXPECT_TRUE(user->form->isShown());

  user->ui->queueAnswer(ui::Answer::Yes);
  user->pressSend();
  // The earlier question is still in the list, so two means that this send asked once more.
  EXPECT_EQ(user->questions().size(), 2u);
  EXPECT_EQ(user->lastBox(), "3 SMS Messages Sent");
  EXPECT_EQ(gateway().requestsTo(kSendPage).size(), 2u);
  // Three copies from two requests: the page did nothing for the request that got the empty reply.
  EXPECT_EQ(gateway().outboxSize(), 3u);

  const auto rows = history();
  // Three presses of Send leave two rows, since the one answered with No is not journaled as a
  // submission.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].state, SubmissionState::Answered);
  EXPECT_EQ(rows[0].reply, "000");
  EXPECT_EQ(rows[1].state, SubmissionState::NoAnswer);
  EXPECT_EQ(rows[1].recipients, 3u);
  EXPECT_EQ(rows[1].workbook, "/data/customers.xlsx");
  EXPECT_EQ(rows[1].sheet, "Sheet1");
  EXPECT_EQ(rows[1].page, kSendPage);
}

TEST_F(SendJournalGatewayTest, DifferentNumbersSendWithoutAQuestion) {
  auto user = station();
  user->numbers(kCustomers);
  gateway().setFault(kSendPage, "empty");
  user->pressSend();
  // Neither number was in the unanswered send, so there is nothing to ask about, although that
  // send is still open in the journal.
  user->numbers({9800000004, 9800000005});
  user->pressSend();
  EXPECT_TRUE(user->questions().empty());
  EXPECT_EQ(user->lastBox(), "2 SMS Messages Sent");
  EXPECT_EQ(gateway().outboxSize(), 2u);
}

TEST_F(SendJournalGatewayTest, AProcessKilledBetweenTheJournalAndThePostLeavesAPostingRowThatAsks) {
  // Output still buffered at the fork would be copied into the child and could be printed twice.
  std::cout.flush();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A send of its own, in a process that dies as the request would leave.
    SendStation doomed(gateway().baseUrl(), journalFile(),
                       [](Context&, ui::Ui&) { return std::make_unique<DiesAtThePost>(); });
    doomed.numbers({9800000001, 9800000002});
    // The signal ends the child inside this call. Should the post return, _exit ends it without
    // running the rest of the test or the test program's cleanup, and the parent's check for
    // SIGKILL fails.
    doomed.pressSend();
    ::_exit(3);  // only when the post came back
  }
  int status = 0;
  // The parent reads the journal only after the child is gone, so it sees the final state of the
  // file.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_TRUE(gateway().requestsTo(kSendPage).empty());

  const auto left = history();
  ASSERT_EQ(left.size(), 1u);
  // The row was written before the post, and the process died before any outcome could replace the
  // state.
  EXPECT_EQ(left[0].state, SubmissionState::Posting);
  EXPECT_EQ(left[0].recipients, 2u);

  auto user = station();
  user->clock->advanceSeconds(30 * 60);
  // Of these three numbers only 9800000001 and 9800000002 were in the killed send, so the question
  // speaks of 2 while the send covers 3.
  user->numbers(kCustomers);
  user->ui->queueAnswer(ui::Answer::No);
  user->pressSend();
  ASSERT_EQ(user->questions().size(), 1u);
  EXPECT_TRUE(user->questions()[0].text.starts_with(
      "2 mobile numbers of this submission were already submitted on 12/18/2026 10:02:00 AM"))
      << user->questions()[0].text;
  EXPECT_TRUE(gateway().requestsTo(kSendPage).empty()) << "No sends nothing";

  user->ui->queueAnswer(ui::Answer::Yes);
  user->pressSend();
  // Yes sends to all three numbers, the two in doubt included.
  EXPECT_EQ(user->lastBox(), "3 SMS Messages Sent");

  // What `vlrs history` shows: newest first, with the states.
  const std::string table = HistoryTable(history());
  // The send refused with No has no line here. The clock was advanced by 30 minutes, from 10:02 to
  // 10:32, and the killed send keeps its posting state even after the same numbers went out.
  EXPECT_EQ(table,
            "Time                    Workbook              Sheet   Recipients  State     Reply\n"
            "12/18/2026 10:32:00 AM  /data/customers.xlsx  Sheet1           3  answered  000\n"
            "12/18/2026 10:02:00 AM  /data/customers.xlsx  Sheet1           2  posting\n")
      << table;
}

TEST_F(SendJournalGatewayTest, TheJournalFileHoldsNoPasswordInAnyForm) {
  auto user = station();
  user->numbers(kCustomers);
  gateway().setFault(kSendPage, "empty");
  user->pressSend();  // scrambled, no answer
  user->clock->advanceSeconds(97);
  user->ui->queueAnswer(ui::Answer::Yes);
  user->pressSend();  // scrambled again, answered
  std::vector<double> many;
  // The numbers run from 9810000000 to 9810001001 and share none with kCustomers, so no question
  // comes up and no answer needs queueing.
  for (int i = 0; i < 1002; ++i) many.push_back(9810000000.0 + i);
  user->numbers(many);
  user->pressSend();  // large: passEncode=No and the password itself
  EXPECT_EQ(user->lastBox(), "1002 SMS Messages Sent");

  // Entries 0 and 1 are the password itself. Each request body then adds three: the field as sent,
  // url-decoded, and decoded again from cp1252 to UTF-8. The fields as sent are therefore at 2, 5
  // and 8.
  std::vector<std::string> forms = {std::string(kPassword), UrlEncode(kPassword)};
  int bodies = 0;
  // The page order fixes those positions: the two small sends come first and the large one last.
  for (const std::string_view page : {kSendPage, std::string_view("SMS_Excel_1/SaveBulkSMS.aspx")}) {
    for (const int seq : gateway().requestsTo(page)) {
      const std::string body = gateway().body(seq);
      // "&passwd=" is 8 characters long, so at is where the value begins; the value runs up to the
      // next "&".
      const std::size_t at = body.find("&passwd=") + 8;
      const std::string field = body.substr(at, body.find('&', at) - at);
      forms.push_back(field);
      forms.push_back(UrlDecode(field));
      forms.push_back(Cp1252ToUtf8(UrlDecode(field)));
      ++bodies;
    }
  }
  // Three bodies give 2 + 3 x 3 = 11 entries. Stopping here on any other count keeps the indexes
  // below within the list.
  ASSERT_EQ(bodies, 3);
  EXPECT_NE(forms[2], forms[5]) << "two scrambles of the password";
  EXPECT_EQ(forms[8], UrlEncode(kPassword)) << "the large request carries the password unscrambled";

  std::string bytes;
  // The station still has the journal open, and in SQLite's write-ahead mode recent rows may be
  // only in the -wal file, so the side files are searched as well.
  for (const char* suffix : {"", "-wal", "-shm"}) bytes += ReadAll(journalFile().string() + suffix);
  // This is the recipient with i = 999. Finding it shows that the search covers real rows; over
  // empty bytes the password checks would pass without proving anything.
  ASSERT_NE(bytes.find("9810000999"), std::string::npos) << "the rows are in the bytes read";
  for (const std::string& f : forms) EXPECT_EQ(bytes.find(f), std::string::npos) << "found " << f;

  // And once SQLite has folded its log into the file.
  user.reset();
  { SqliteSendJournal reopened(journalFile()); }
  // The station is gone and the reopened journal has closed again, so the main file alone is read
  // this time.
  const std::string folded = ReadAll(journalFile());
  for (const std::string& f : forms) EXPECT_EQ(folded.find(f), std::string::npos) << "found " << f;
}

}  // namespace
}  // namespace vlrs::testing
