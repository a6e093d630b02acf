#pragma once
// A headless send form over one large filled sheet, for the benchmarks of the row-wise send: column
// A holds the numbers 9800000001, 9800000002 ..., B a name, C an amount; the gateway only measures the
// body and answers "000".
#include <memory>
#include <string>

#include "base/cell_value.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "ports/settings_store.h"
#include "send/frm_send_sms.h"
#include "shell/context.h"
#include "submit/send_engines.h"
#include "ui/headless_ui.h"

namespace vlrs::bench {

inline constexpr int kNumberColumn = 1;  // A
inline constexpr int kNameColumn = 2;    // B
inline constexpr int kAmountColumn = 3;  // C

class MeasuringHttp : public HttpClient {
 public:
  HttpReply post(std::string_view, std::string_view body) override {
    lastBodyBytes = body.size();
    return "000";
  }
  HttpReply get(std::string_view) override { return {}; }
  std::size_t lastBodyBytes = 0;
};

// One context with a filled sheet of `rows` rows.
struct Setup {
  explicit Setup(int rows) {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    auto httpPort = std::make_unique<MeasuringHttp>();
    http = httpPort.get();
    ctx.setHttp(std::move(httpPort));
    ctx.setSettings(std::make_unique<MemorySettingsStore>());
    ctx.setClock(std::make_unique<FixedClock>(LocalDateTime{2026, 12, 18, 10, 2, 0}));
    ctx.setRandom(std::make_unique<ScriptedRandom>());
    auto appPort = std::make_unique<MemoryApplication>();
    MemoryApplication& app = *appPort;
    // As in the command line, where nothing else writes to the sheet during a send.
    app.allowReadsFromOtherThreads();
    ctx.setApp(std::move(appPort));
    sheet = app.addWorkbook(std::make_unique<MemoryWorkbook>("Big.xlsx", 1)).activeSheet();
    for (int r = 1; r <= rows; ++r) {
      sheet->setValue({r, kNumberColumn}, CellValue::Number(9800000000.0 + r));
      sheet->setValue({r, kNameColumn}, CellValue::Text("Customer " + std::to_string(r)));
      // Amounts in money format, as lists usually keep them: digits grouped, two decimals.
      sheet->setValue({r, kAmountColumn}, CellValue::Number(100 + (r % 90000) * 1.25));
      sheet->setNumberFormat({r, kAmountColumn}, "#,##0.00");
    }
    ctx.state.ResellerDomain = "reseller.example.net";
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    SendChecks checks;
    checks.doNotSend = doNotSend;
    InstallSendEngines(ctx, std::move(checks));

    form = &ctx.form<frmSendSMS>();
    form->ExcelObj(app);
    ui->showModeless(*form);
    form->cmbMobileNumbersCell.setText("A");
    form->txtStartRow.setText("1");
    form->txtEndRow.setText(std::to_string(rows));
    form->txtMsg.setText("Dear #B# your due is #C#");
  }

  Context ctx;
  // The engines read the do-not-send list from here; nothing is listed until a bench opens one.
  std::shared_ptr<DoNotSendSource> doNotSend = std::make_shared<DoNotSendSource>();
  ui::HeadlessUi* ui = nullptr;
  MeasuringHttp* http = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;
};

// Only the sheet of the row count being measured stays in memory.
inline Setup& SetupFor(int rows) {
  static std::unique_ptr<Setup> setup;
  static int setupRows = -1;
  if (setupRows != rows) {
    setup.reset();
    setup = std::make_unique<Setup>(rows);
    setupRows = rows;
  }
  return *setup;
}

}  // namespace vlrs::bench
