// The row-wise send over a large sheet against a plain read of the same cells.
//
// BM_RowWalk runs the whole send (walk, composition, cell data, one request) over N rows with two
// placeholders and no preview; the gateway only measures the body. BM_PlainRead reads the same cells
// and joins the numbers. The walk should stay within a small factor of the plain read and grow
// linearly with N.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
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

namespace {

using namespace vlrs;

constexpr int kNumberColumn = 1;  // A
constexpr int kNameColumn = 2;    // B
constexpr int kAmountColumn = 3;  // C

class MeasuringHttp : public HttpClient {
 public:
  std::string HttpPost(std::string_view, std::string_view body) override {
    lastBodyBytes = body.size();
    return "000";
  }
  std::string HttpGet(std::string_view) override { return {}; }
  std::size_t lastBodyBytes = 0;
};

// One context with a filled sheet per row count, kept for every run of that count.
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
    ctx.setApp(std::move(appPort));
    sheet = app.addWorkbook(std::make_unique<MemoryWorkbook>("Big.xlsx", 1)).activeSheet();
    for (int r = 1; r <= rows; ++r) {
      sheet->setValue({r, kNumberColumn}, CellValue::Number(9800000000.0 + r));
      sheet->setValue({r, kNameColumn}, CellValue::Text("Customer " + std::to_string(r)));
      sheet->setValue({r, kAmountColumn}, CellValue::Number(100 + r % 900));
    }
    ctx.state.ResellerDomain = "reseller.example.net";
    ctx.state.UserName = "alice";
    ctx.state.Password = "secret";
    ctx.state.IsLoggedIn = true;
    InstallSendEngines(ctx);

    form = &ctx.form<frmSendSMS>();
    form->ExcelObj(app);
    ui->showModeless(*form);
    form->cmbMobileNumbersCell.setText("A");
    form->txtStartRow.setText("1");
    form->txtEndRow.setText(std::to_string(rows));
    form->txtMsg.setText("Dear #B# your due is #C#");
  }

  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MeasuringHttp* http = nullptr;
  MemorySheet* sheet = nullptr;
  frmSendSMS* form = nullptr;
};

// Only the sheet of the row count being measured stays in memory.
Setup& SetupFor(int rows) {
  static std::unique_ptr<Setup> setup;
  static int setupRows = -1;
  if (setupRows != rows) {
    setup.reset();
    setup = std::make_unique<Setup>(rows);
    setupRows = rows;
  }
  return *setup;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// Starts a new peak from what is resident now (Linux: writing 5 to clear_refs resets the high-water
// mark that getrusage reports); gives the resident size it starts from.
double ResetPeakRssMiB() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return PeakRssMiB();
}

void ReportMemory(benchmark::State& state, double residentBefore) {
  const double peak = PeakRssMiB();
  state.counters["peak_rss_MiB"] = peak;
  state.counters["extra_peak_MiB"] = peak - residentBefore;
}

void BM_RowWalk(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Setup& s = SetupFor(rows);
  const double before = ResetPeakRssMiB();
  for (auto _ : state) {
    s.ui->clearBoxes();
    const bool ok = s.form->SendSMS().completed;
    benchmark::DoNotOptimize(ok);
    if (s.ui->boxes().empty() || s.ui->lastBox().text != std::to_string(rows) + " SMS Messages Sent") {
      state.SkipWithError("the send did not go through");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.counters["body_MiB"] = static_cast<double>(s.http->lastBodyBytes) / (1024.0 * 1024.0);
  ReportMemory(state, before);
}

void BM_PlainRead(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Setup& s = SetupFor(rows);
  const Sheet& sheet = *s.sheet;
  const double before = ResetPeakRssMiB();
  for (auto _ : state) {
    std::string numbers;
    std::size_t textBytes = 0;
    for (int r = 1; r <= rows; ++r) {
      if (!numbers.empty()) numbers.push_back(',');
      numbers.append(ValueToText(sheet.value({r, kNumberColumn})));
      textBytes += sheet.text({r, kNameColumn}).size();
      textBytes += sheet.text({r, kAmountColumn}).size();
    }
    benchmark::DoNotOptimize(numbers.data());
    benchmark::DoNotOptimize(textBytes);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  ReportMemory(state, before);
}

BENCHMARK(BM_PlainRead)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowWalk)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
