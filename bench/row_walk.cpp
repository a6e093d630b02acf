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
#include <string>

#include "send_setup.h"

namespace {

using namespace vlrs;
using namespace vlrs::bench;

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
