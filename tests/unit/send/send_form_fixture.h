#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/url_encode.h"
#include "send/frm_send_sms.h"
#include "send/send_engine.h"
#include "support/form_fields.h"
#include "support/headless_context.h"

namespace vlrs::testing {

// A gateway that answers from a script: a reply queue per page (then the page's default reply) and
// a record of every request.
class ScriptedHttp : public HttpClient {
 public:
  struct Request {
    std::string page;
    std::string body;
  };

  void queueReply(std::string_view page, std::string reply) {
    replies_[std::string(page)].push_back(std::move(reply));
  }
  void setDefaultReply(std::string_view page, std::string reply) {
    defaults_[std::string(page)] = std::move(reply);
  }

  HttpReply post(std::string_view pagePath, std::string_view body) override {
    requests.push_back({std::string(pagePath), std::string(body)});
    auto& queue = replies_[std::string(pagePath)];
    if (!queue.empty()) {
      std::string reply = std::move(queue.front());
      queue.pop_front();
      return reply;
    }
    const auto it = defaults_.find(std::string(pagePath));
    return it == defaults_.end() ? std::string() : it->second;
  }
  HttpReply get(std::string_view address) override {
    gets.emplace_back(address);
    return {};
  }

  std::vector<Request> requests;
  std::vector<std::string> gets;

 private:
  std::map<std::string, std::deque<std::string>> replies_;
  std::map<std::string, std::string> defaults_;
};

// An engine that only records what "Send" handed over.
struct RecordingEngine : SendEngine {
  struct Call {
    bool filtered = false;
    std::string formula;
    std::string scheduleMinutes;
    std::string scheduleTitle;
    LocalDateTime scheduleBaseTime;
  };
  SendOutcome SendSMS(const SendPlan& plan, SendDialog&) override {
    calls.push_back({false, "", plan.scheduleMinutes, plan.scheduleTitle, plan.scheduleBase});
    return Done();
  }
  SendOutcome SendFilterSMS(const SendPlan& plan, SendDialog&, const std::string& formula) override {
    calls.push_back({true, formula, plan.scheduleMinutes, plan.scheduleTitle, plan.scheduleBase});
    return Done();
  }
  static SendOutcome Done() {
    SendOutcome o;
    o.kind = SendOutcome::Kind::Posted;
    o.completed = true;
    return o;
  }
  std::vector<Call> calls;
};

inline LocalDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return LocalDateTime{year, month, day, hour, minute, second};
}

// A context with a headless screen, a scripted gateway, settings in memory, a fixed clock and a
// spreadsheet with one open workbook. The send form is created by form() with whatever the test set
// up before.
class SendFormTest : public ::testing::Test {
 public:
  SendFormTest() {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    auto httpPort = std::make_unique<ScriptedHttp>();
    http = httpPort.get();
    const HeadlessPorts ports =
        WireHeadless(ctx, std::move(uiPort), std::move(httpPort), At(2026, 12, 18, 10, 2, 0), 0.5);
    settings = ports.settings;
    clock = ports.clock;
    app = ports.app;
    book = &app->addWorkbook(std::make_unique<MemoryWorkbook>("Book1.xlsx", 1));

    ctx.state.ResellerDomain = "reseller.example.net";
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    // No templates unless a test scripts some.
    http->setDefaultReply("SMS_Excel/SaveUserMessageExcel07.asp", "");
    installEngine();
  }

  // The form as the shell shows it: loaded, then handed the application.
  frmSendSMS& form() {
    frmSendSMS& f = ctx.form<frmSendSMS>();
    if (f.ExcelApp == nullptr && f.isLoaded()) f.ExcelObj(*app);
    return f;
  }

  // A fresh recording engine for the forms made from now on (the fixture starts with one).
  RecordingEngine& installEngine() {
    engineHandle = std::make_shared<RecordingEngine>();
    engine = engineHandle.get();
    UseSendEngine(ctx, engineHandle);
    return *engine;
  }

  std::vector<std::string> boxTexts() const { return BoxTexts(*ui); }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  ScriptedHttp* http = nullptr;
  MemorySettingsStore* settings = nullptr;
  FixedClock* clock = nullptr;
  MemoryApplication* app = nullptr;
  MemoryWorkbook* book = nullptr;
  std::shared_ptr<RecordingEngine> engineHandle;
  RecordingEngine* engine = nullptr;
};

inline constexpr std::string_view kTemplatePage = "SMS_Excel/SaveUserMessageExcel07.asp";

}  // namespace vlrs::testing
