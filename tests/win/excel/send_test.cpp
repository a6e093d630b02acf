#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "account/frm_login.h"
#include "excel/win32_ui.h"
#include "excel_stand_in/excel_stand_in.h"
#include "excel_test_support.h"
#include "gateway/pages.h"
#include "local_gateway_env.h"
#include "no_gateway.h"
#include "screenshots/caption_cuts.h"
#include "screenshots/window_picture.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "shell/context.h"
#include "support/headless_context.h"
#include "ui/headless_ui.h"
#include "win/wide_text.h"
#include "win/wininet_http_client.h"

namespace vlrs::excel {
namespace {

// The dialog item of a control: the add-in numbers them from 1000 in the order of the form's controls,
// which a model built here has too.
int ItemId(const ui::Form& form, const ui::Control& control) {
  // The third control in the form gives 1000 + 2 = 1002. A control from elsewhere would give the
  // id just past the last one, so it must belong to this form.
  const auto& all = form.controls();
  return 1000 + static_cast<int>(std::find(all.begin(), all.end(), &control) - all.begin());
}

// A user at the screen: fills the login and the send dialogs when they appear, answers message boxes.
class User {
 public:
  User(const ui::Form& login, const ui::Form& send) : login_(login), send_(send) {
    loginUser_ = ItemId(login, static_cast<const frmLogin&>(login).txtUserName);
    loginPassword_ = ItemId(login, static_cast<const frmLogin&>(login).txtPasswd);
    loginButton_ = ItemId(login, static_cast<const frmLogin&>(login).cmdLogin);
    const auto& s = static_cast<const frmSendSMS&>(send);
    mobile_ = ItemId(send, s.cmbMobileNumbersCell);
    start_ = ItemId(send, s.txtStartRow);
    end_ = ItemId(send, s.txtEndRow);
    message_ = ItemId(send, s.txtMsg);
    sendButton_ = ItemId(send, s.cmdSend);
    // Started last, once the ids are set, because the thread reads them without a lock.
    thread_ = std::thread([this] {
      while (!stop_) {
        EnumWindows(&User::Visit, reinterpret_cast<LPARAM>(this));
        Sleep(50);
      }
    });
  }
  // Joining before the members go keeps the thread from touching a destroyed object; it can take
  // one 50 ms pause plus a visit in progress.
  ~User() {
    stop_ = true;
    thread_.join();
  }
  std::vector<std::string> boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }
  // The captions the send dialog cut when it came up.
  std::vector<std::string> sendFormCuts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sendFormCuts_;
  }

 private:
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
    reinterpret_cast<User*>(self)->visit(hwnd);
    return TRUE;
  }
  static void Type(HWND dialog, int id, const std::wstring& text, WORD notification) {
    HWND item = GetDlgItem(dialog, id);
    SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Setting the text of a multiline edit sends no EN_CHANGE, so the dialog is told of the change
    // by hand.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(item));
  }
  void visit(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // #32770 is the window class of Windows dialogs, message boxes included. Windows of other
    // processes and dialogs not yet shown are passed over; a later round sees the latter once they
    // are visible.
    if (process != GetCurrentProcessId() || lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(hwnd)) return;
    wchar_t title[256] = {};
    GetWindowTextW(hwnd, title, 256);
    const std::string caption = win::Narrow(title);
    // An item with id 0xFFFF marks a message box, and its text is the message. The forms' controls
    // are numbered from 1000, which tells the two kinds of dialog apart.
    if (HWND text = GetDlgItem(hwnd, 0xFFFF)) {
      wchar_t buffer[1024] = {};
      GetWindowTextW(text, buffer, 1024);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(win::Narrow(buffer));
      }
      // Answers Yes where the box has such a button, otherwise OK. Posted, not sent, so this
      // thread does not wait for what follows the answer.
      PostMessageW(hwnd, WM_COMMAND, GetDlgItem(hwnd, IDYES) ? IDYES : IDOK, 0);
    } else if (caption == login_.caption() && !loggedIn_) {
      loggedIn_ = true;
      Type(hwnd, loginUser_, L"winuser", EN_CHANGE);
      Type(hwnd, loginPassword_, L"winpass", EN_CHANGE);
      // Posted because a sent click would hold this thread until the handler returns, and the
      // handler may show a box that this thread has to answer.
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(loginButton_, BN_CLICKED), 0);
    } else if (caption == send_.caption() && !sent_) {
      sent_ = true;
      {
        std::vector<std::string> cuts = testing::CaptionCuts(hwnd, "frmSendSMS");
        // Its picture, for people to look at, once it has painted.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        Sleep(100);
        testing::SaveWindowPicture(hwnd, "win32-frmSendSMS");
        // Taken only for the move: SendMessageW below waits for the dialog's thread, and that
        // thread may itself be waiting for this mutex in boxes().
        std::lock_guard<std::mutex> lock(mutex_);
        sendFormCuts_ = std::move(cuts);
      }
      HWND mobile = GetDlgItem(hwnd, mobile_);
      // -1 searches from the first item, for one that begins with A. Selecting by message raises
      // no CBN_SELCHANGE, so the next line sends it.
      SendMessageW(mobile, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"A"));
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(mobile_, CBN_SELCHANGE), reinterpret_cast<LPARAM>(mobile));
      Type(hwnd, start_, L"1", EN_CHANGE);
      Type(hwnd, end_, L"2", EN_CHANGE);
      Type(hwnd, message_, L"Hello #B#", EN_CHANGE);
      PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(sendButton_, BN_CLICKED), 0);
    }
  }

  // References, so both form models must outlive the User.
  const ui::Form& login_;
  const ui::Form& send_;
  int loginUser_, loginPassword_, loginButton_, mobile_, start_, end_, message_, sendButton_;
  // Each dialog is filled in once, as the one user would.
  bool loggedIn_ = false;
  bool sent_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> boxes_;
  std::vector<std::string> sendFormCuts_;
  std::thread thread_;
};

// The model here only shows the order of its controls.
struct NoEngine : SendEngine {
  SendOutcome SendSMS(const SendPlan&, SendDialog&) override { return {}; }
  SendOutcome SendFilterSMS(const SendPlan&, SendDialog&, const std::string&) override { return {}; }
};

// The scrambled password differs from request to request (it is salted at random): the rest of the
// body must match byte for byte.
std::string WithoutPasswd(std::string body) {
  // a=1&passwd=xy&b=2 becomes a=1&&b=2: the & after the value stays, and the doubled one is the
  // same in both bodies compared.
  const std::size_t at = body.find("passwd=");
  if (at == std::string::npos) return body;
  const std::size_t end = body.find('&', at);
  body.erase(at, end == std::string::npos ? std::string::npos : end - at);
  return body;
}

TEST(SendFromTheAddinTest, ASendSmsClickPostsWhatTheCommandLinePostsForTheSameRows) {
  const auto env = testing::LocalGatewayFromEnvironment();
  if (!env.valid()) GTEST_SKIP() << "run through with_local_gateway.sh";
  const std::string gateway = "http://127.0.0.1:" + std::to_string(env.gatewayPort);
  _putenv_s("VLRS_GATEWAY_URL", gateway.c_str());
  ASSERT_EQ(RunRegsvr32(L"/n /i:machine"), 0u);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  // The form models, for their controls' order.
  Context models;
  testing::WireHeadless(models, std::make_unique<ui::HeadlessUi>(), std::make_unique<testing::NoGateway>(),
                        {2026, 12, 18, 10, 2, 0}, 0.3);
  frmLogin login(models);
  frmSendSMS send(models, std::make_shared<NoEngine>());

  std::vector<std::string> boxes;
  std::vector<std::string> sendFormCuts;
  {
    Win32Ui ui;
    standin::ExcelStandIn excel(ui);
    // The same rows the command line sent from its workbook first (cli_send_first.sh).
    MemorySheet* sheet = excel.model().newWorkbook(1).activeSheet();
    sheet->setValue({1, 1}, CellValue::Number(9800000001));
    sheet->setLiteralText({1, 2}, "north");
    sheet->setValue({2, 1}, CellValue::Number(9800000002));
    sheet->setLiteralText({2, 2}, "south");
    ASSERT_EQ(excel.loadAddins().size(), 1u);
    MemoryCommandBarPopup* menu = nullptr;
    for (int i = 1; i <= excel.bars().menuBar().controlCount(); ++i) {
      auto* popup = dynamic_cast<MemoryCommandBarPopup*>(&excel.bars().menuBar().controlAt(i));
      if (popup && popup->caption() == "reseller.example.net") menu = popup;  // the build's reseller domain
    }
    ASSERT_NE(menu, nullptr);
    {
      User user(login, send);
      menu->itemByCaption("Send SMS")->click();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < deadline) {
        ui.pumpEvents();
        boxes = user.boxes();
        if (!boxes.empty() && boxes.back().find("Sent") != std::string::npos) break;
        Sleep(20);
      }
      boxes = user.boxes();
      sendFormCuts = user.sendFormCuts();
    }
    excel.unloadAddins();
  }
  CoUninitialize();
  // Comes before the checks, as a failed ASSERT there returns from the test and would leave the
  // add-in registered.
  RunRegsvr32(L"/u /n /i:machine");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "2 SMS Messages Sent");
  EXPECT_EQ(sendFormCuts, std::vector<std::string>{});

  // The gateway's record: the command line's send first, the add-in's last.
  ui::HeadlessUi quiet;
  GlobalState direct;
  direct.GatewayHost = "127.0.0.1";
  direct.GatewayPort = env.gatewayPort;
  direct.ProxyType = 1;
  win::WinInetHttpClient client(direct, quiet);
  const std::string lines = client.HttpGet(gateway + "/_sim/requests?format=lines");
  std::vector<std::string> sends;
  std::size_t at = 0;
  const std::string sendPage = "\tpage=" + std::string(kPageSendBulk) + "\t";
  while ((at = lines.find(sendPage, at)) != std::string::npos) {
    // On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the text.
    const std::size_t start = lines.rfind('\n', at) + 1;
    const std::size_t seq = lines.find("seq=", start);
    // For "seq=7" at 0 followed by a tab at 5, the length is 5 - 0 - 4 = 1 and the number is "7".
    sends.push_back(lines.substr(seq + 4, lines.find_first_of(" \t\n", seq) - seq - 4));
    at += 1;
  }
  ASSERT_EQ(sends.size(), 2u) << lines;
  const std::string cli = client.HttpGet(gateway + "/_sim/requests/" + sends[0] + "/body");
  const std::string addin = client.HttpGet(gateway + "/_sim/requests/" + sends[1] + "/body");
  // %23 is an encoded #: the message travels with its #B# placeholder as typed, not with north or
  // south filled in.
  EXPECT_NE(cli.find("mobilenumber=9800000001,9800000002&message=Hello+%23B%23"), std::string::npos) << cli;
  EXPECT_NE(addin.find("&passwd=%"), std::string::npos) << addin;
  EXPECT_EQ(WithoutPasswd(addin), WithoutPasswd(cli));
}

}  // namespace
}  // namespace vlrs::excel
