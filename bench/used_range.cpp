// MemorySheet::usedRange over a million-row sheet, as the desktop grid asks for it when it opens a
// workbook: after the cells were read, and after a cell on the range's edge was cleared.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/cell_value.h"
#include "host/memory_host.h"

namespace {

using namespace vlrs;

constexpr int kRows = 1'000'000;
constexpr int kColumns = 5;

MemoryWorkbook& FilledBook() {
  static const std::unique_ptr<MemoryWorkbook> book = [] {
    auto b = std::make_unique<MemoryWorkbook>("Big.xlsx", 1);
    MemorySheet& s = b->sheet(1);
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) s.setValue({r, c}, CellValue::Number(r));
    }
    return b;
  }();
  return *book;
}

void BM_UsedRange(benchmark::State& state) {
  const MemorySheet& s = FilledBook().sheet(1);
  for (auto _ : state) benchmark::DoNotOptimize(s.usedRange());
}

// The last row's last cell is cleared and written again: the range shrinks, then grows back.
void BM_UsedRangeAfterEdgeClear(benchmark::State& state) {
  MemorySheet& s = FilledBook().sheet(1);
  for (auto _ : state) {
    s.setValue({kRows, kColumns}, CellValue());
    benchmark::DoNotOptimize(s.usedRange());
    s.setValue({kRows, kColumns}, CellValue::Number(1));
    benchmark::DoNotOptimize(s.usedRange());
  }
}

BENCHMARK(BM_UsedRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UsedRangeAfterEdgeClear)->Unit(benchmark::kMillisecond);

}  // namespace
