#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cell_value.h"
#include "base/column_letters.h"
#include "formkit/frm_display.h"
#include "gateway/pages.h"
#include "gateway/password_scrambler.h"
#include "gateway/url_encode.h"
#include "ports/random.h"
#include "send/frm_send_sms.h"
#include "submit/send_engines.h"
#include "support/form_fields.h"
#include "support/headless_context.h"

namespace vlrs::testing {

// A gateway that records every POST and answers send pages from a queue (then "000").
class RecordingHttp : public HttpClient {
 public:
  struct Request {
    std::string page;
    std::string body;
  };

  HttpReply post(std::string_view pagePath, std::string_view body) override {
    requests.push_back({std::string(pagePath), std::string(body)});
    if (pagePath == kPageUserMessages) return {};
    if (replies.empty()) return "000";
    std::string reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }
  HttpReply get(std::string_view) override { return {}; }

  // The requests to the bulk send pages, in order.
  std::vector<Request> sends() const {
    std::vector<Request> out;
    for (const auto& r : requests) {
      if (r.page != kPageUserMessages) out.push_back(r);
    }
    return out;
  }

  std::vector<Request> requests;
  std::deque<std::string> replies;
};

inline const LocalDateTime kNow{2026, 12, 18, 10, 2, 0};
inline constexpr double kInsertAt = 0.5;

// The scrambled password field the engine must send for "secret" at kNow.
inline std::string ExpectedPasswd(std::string_view password = "secret") {
  ScriptedRandom random({kInsertAt});
  return UrlEncode(ScramblePassword(password, kNow, random));
}

// A headless screen that also notes the pointer each box was shown with.
class PointerNotingUi : public ui::HeadlessUi {
 public:
  ui::Answer messageBox(std::string_view text, ui::Buttons buttons, ui::Icon icon,
                        std::string_view title) override {
    boxPointers.push_back(pointer());
    return HeadlessUi::messageBox(text, buttons, icon, title);
  }
  std::vector<ui::Pointer> boxPointers;
};

// A context with a headless screen, a recording gateway, settings in memory, a fixed clock, one open
// workbook with one sheet, a logged-in user, the engines installed and the send form shown.
class SubmitTest : public ::testing::Test {
 protected:
  SubmitTest() {
    auto uiPort = std::make_unique<PointerNotingUi>();
    ui = uiPort.get();
    auto httpPort = std::make_unique<RecordingHttp>();
    http = httpPort.get();
    app = WireHeadless(ctx, std::move(uiPort), std::move(httpPort), kNow, kInsertAt).app;
    book = &app->addWorkbook(std::make_unique<MemoryWorkbook>("Book1.xlsx", 1));
    sheet = book->activeSheet();

    ctx.state.ResellerDomain = "reseller.example.net";
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    useEngines({});
  }

  // The engines checking every send against `checks`, on a send form made afresh for them and filled
  // as the tests start: rows 2 to 4 of column A, "Hello".
  void useEngines(SendChecks checks) {
    InstallSendEngines(ctx, std::move(checks));
    if (form != nullptr) {
      form->unload();
      ctx.collectUnloadedForms();
    }
    form = &ctx.form<frmSendSMS>();
    form->ExcelObj(*app);
    ui->showModeless(*form);
    form->cmbMobileNumbersCell.setText("A");
    form->txtStartRow.setText("2");
    form->txtEndRow.setText("4");
    form->txtMsg.setText("Hello");
    ui->clearBoxes();
    ui->boxPointers.clear();
    http->requests.clear();
  }

  static CellAddress At(std::string_view address) { return *ParseCellAddress(address); }
  void text(std::string_view address, std::string_view value) { sheet->setLiteralText(At(address), value); }
  void number(std::string_view address, double value) {
    sheet->setValue(At(address), CellValue::Number(value));
  }

  void rows(int first, int last) {
    form->optRowRange.setValue(true);
    form->txtStartRow.setText(std::to_string(first));
    form->txtEndRow.setText(std::to_string(last));
  }
  void rowRanges(std::string_view text) {
    form->optRows.setValue(true);
    form->txtRows.setText(std::string(text));
  }

  bool send() { return static_cast<bool>(form->SendSMS()); }

  // The one bulk send of the run; fails the test when there was not exactly one.
  RecordingHttp::Request onlySend() const {
    const auto sends = http->sends();
    EXPECT_EQ(sends.size(), 1u);
    return sends.empty() ? RecordingHttp::Request{} : sends.front();
  }

  std::vector<std::string> boxTexts() const { return BoxTexts(*ui); }

  // What every way out of a run leaves behind.
  void expectCleanEnd() const {
    EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>()) << "progress window left open";
    EXPECT_EQ(ui->pointer(), ui::Pointer::Default);
    EXPECT_TRUE(form->isShown()) << "send form left hidden";
    EXPECT_TRUE(ctx.state.PreviewMessages.empty());
    EXPECT_TRUE(ctx.state.PreviewNumbers.empty());
    for (const ui::Pointer p : ui->boxPointers)
      EXPECT_EQ(p, ui::Pointer::Default) << "box under the hourglass";
  }

  Context ctx;
  PointerNotingUi* ui = nullptr;
  RecordingHttp* http = nullptr;
  MemoryApplication* app = nullptr;
  MemoryWorkbook* book = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;
};

}  // namespace vlrs::testing
