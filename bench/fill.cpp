// The mobile-number fill over large sheets against a plain read of the cells it reads.
//
// BM_Fill presses Ok on frmClient_MNO_Map with N source rows (client ID in A, number in B) and N
// destination rows whose IDs come in another order, so every row is looked up and written; the
// browse that opens the source runs outside the timing. BM_ReadCells only reads the same cells as
// text: the source's two columns and the destination's client-ID column. BM_FillProgressClosed is
// the fill after the user closed the progress window, so the per-row captions drop out. The fill
// should grow linearly with N and stay within a small factor of the read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/cell_value.h"
#include "fill/application_factory.h"
#include "fill/frm_client_mno_map.h"
#include "formkit/frm_display.h"
#include "host/memory_host.h"
#include "host/workbook_files.h"
#include "shell/context.h"
#include "ui/headless_ui.h"

namespace {

using namespace vlrs;

constexpr int kIdColumn = 1;      // A
constexpr int kMobileColumn = 2;  // B
constexpr int kFillColumn = 3;    // C

// Appended rather than joined with "+": GCC 12 warns wrongly (-Wrestrict) on literal + string.
std::string ClientId(int n) {
  std::string id = "C";
  id += std::to_string(n);
  return id;
}

std::string Mobile(int n) {
  std::string mobile = "+91";
  mobile += std::to_string(9800000000LL + n);
  return mobile;
}

// Row r of the destination asks for client (r * 7919) mod N + 1: every client once, scattered.
int DestinationClient(int row, int rows) {
  return static_cast<int>((static_cast<long long>(row) * 7919) % rows) + 1;
}

void FillSource(MemorySheet& sheet, int rows) {
  for (int r = 1; r <= rows; ++r) {
    sheet.setValue({r, kIdColumn}, CellValue::Text(ClientId(r)));
    sheet.setValue({r, kMobileColumn}, CellValue::Text(Mobile(r)));
  }
}

// "Opens" a source of that many rows, built afresh for every open.
class GeneratedFiles : public WorkbookFiles {
 public:
  explicit GeneratedFiles(int rows) : rows_(rows) {}
  std::unique_ptr<MemoryWorkbook> load(const std::filesystem::path& path, bool readOnly) override {
    auto book = std::make_unique<MemoryWorkbook>(path.filename().string(), 1);
    FillSource(book->sheet(1), rows_);
    book->setReadOnly(readOnly);
    return book;
  }
  void save(const MemoryWorkbook&, const std::filesystem::path&) override {}

 private:
  int rows_;
};

struct Setup {
  explicit Setup(int n) : rows(n) {
    auto uiPort = std::make_unique<ui::HeadlessUi>();
    ui = uiPort.get();
    ctx.setUi(std::move(uiPort));
    auto appPort = std::make_unique<MemoryApplication>();
    host = appPort.get();
    ctx.setApp(std::move(appPort));
    destination = host->addWorkbook(std::make_unique<MemoryWorkbook>("Data.xlsx", 1)).activeSheet();
    for (int r = 1; r <= rows; ++r) {
      destination->setValue({r, kIdColumn}, CellValue::Text(ClientId(DestinationClient(r, rows))));
    }
    UseApplicationFactory(
        ctx, std::make_shared<MemoryApplicationFactory>([n] { return std::make_unique<GeneratedFiles>(n); }));
    sourceBook = std::make_unique<MemoryWorkbook>("Read.xlsx", 1);
    FillSource(sourceBook->sheet(1), rows);
  }

  // A fresh form with the source chosen, as the user leaves it before pressing Ok.
  frmClient_MNO_Map& preparedForm() {
    ctx.collectUnloadedForms();
    frmClient_MNO_Map& form = ctx.form<frmClient_MNO_Map>();
    form.ExcelObj(*host);
    ui->showModeless(form);
    ui->queueOpenFile("/bench/Phones.xlsx");
    form.cmdBrowse.click();
    form.cmbClientID_Col.setText("A");
    form.cmbMNO.setText("B");
    form.cmbActive_ClientID_Col.setText("A");
    form.cmbFill_MNO.setText("C");
    return form;
  }

  int rows;
  Context ctx;
  ui::HeadlessUi* ui = nullptr;
  MemoryApplication* host = nullptr;
  MemorySheet* destination = nullptr;
  std::unique_ptr<MemoryWorkbook> sourceBook;  // the same cells, for the plain read
};

Setup& SetupFor(int rows) {
  static std::unique_ptr<Setup> setup;
  if (!setup || setup->rows != rows) {
    setup.reset();
    setup = std::make_unique<Setup>(rows);
  }
  return *setup;
}

void BM_Fill(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Setup& s = SetupFor(rows);
  for (auto _ : state) {
    state.PauseTiming();
    frmClient_MNO_Map& form = s.preparedForm();
    s.destination->setValue({rows, kFillColumn}, CellValue());
    s.ui->clearBoxes();
    state.ResumeTiming();

    form.cmdOk.click();

    state.PauseTiming();
    const CellValue last = s.destination->value({rows, kFillColumn});
    const std::string expected = Mobile(DestinationClient(rows, rows));
    if (!s.ui->boxes().empty() || last != CellValue::Text(expected)) {
      state.SkipWithError("the fill did not complete");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

// The same fill after the user closed the progress window at its first step: the fill runs on
// without row captions, which shows what they cost.
void BM_FillProgressClosed(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Setup& s = SetupFor(rows);
  s.ui->setPumpHook([&s] {
    if (s.ctx.isFormLoaded<frmDisplay>()) s.ctx.form<frmDisplay>().close();
  });
  for (auto _ : state) {
    state.PauseTiming();
    frmClient_MNO_Map& form = s.preparedForm();
    s.destination->setValue({rows, kFillColumn}, CellValue());
    state.ResumeTiming();
    form.cmdOk.click();
    if (s.destination->value({rows, kFillColumn}).isEmpty()) {
      state.SkipWithError("the fill did not complete");
      break;
    }
  }
  s.ui->setPumpHook(nullptr);
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ReadCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Setup& s = SetupFor(rows);
  const Sheet& source = s.sourceBook->sheet(1);
  const Sheet& destination = *s.destination;
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int r = 1; r <= rows; ++r) {
      bytes += ValueToText(source.value({r, kIdColumn})).size();
      bytes += ValueToText(source.value({r, kMobileColumn})).size();
      bytes += ValueToText(destination.value({r, kIdColumn})).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

BENCHMARK(BM_ReadCells)
    ->RangeMultiplier(2)
    ->Range(10'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FillProgressClosed)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)
    ->RangeMultiplier(2)
    ->Range(10'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
