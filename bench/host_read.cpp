// Reading a sheet cell by cell, as the send engines do: an address text per cell, parsed like
// Range("A123"), then Value and Text. The cost per cell must not grow with the rows.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/memory_host.h"

namespace {

using vlrs::CellAddress;
using vlrs::CellValue;

// Must match the columns FilledBook writes and the letters read below, since the cell counts of
// both benchmarks are multiplied by it.
constexpr int kColumns = 4;

// Each column pairs another kind of value with its own number format, so reading a row's text
// covers four cases.
std::unique_ptr<vlrs::MemoryWorkbook> FilledBook(int rows) {
  auto book = std::make_unique<vlrs::MemoryWorkbook>("Bench.xlsx");
  vlrs::MemorySheet& s = book->sheet(1);
  for (int r = 1; r <= rows; ++r) {
    s.putCell({r, 1}, {CellValue::Number(919800000000.0 + r), "0", false, ""});
    s.putCell({r, 2}, {CellValue::Text("Client " + std::to_string(r)), "General", false, ""});
    // The remainders keep every part of the date in range for any row: row 100 gives day 17,
    // 04:40, and the day never passes 28.
    s.putCell({r, 3},
              {CellValue::Date({2026, 12, 1 + r % 28, r % 24, r % 60, 0}), "m/d/yyyy h:mm", false, ""});
    s.putCell({r, 4}, {CellValue::Number(r * 0.25), "#,##0.00", false, ""});
  }
  return book;
}

void BM_ReadEveryCellByAddress(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  // Built before the loop, so filling the sheet stays out of the read time.
  const auto book = FilledBook(rows);
  vlrs::Sheet& sheet = book->sheet(1);
  const std::array<std::string, kColumns> letters = {"A", "B", "C", "D"};
  for (auto _ : state) {
    std::size_t shown = 0;
    for (int r = 1; r <= rows; ++r) {
      // Made once per row and shared by its four addresses.
      const std::string row = std::to_string(r);
      for (const auto& column : letters) {
        const CellAddress a = vlrs::RangeAddress(column + row);
        const CellValue v = sheet.value(a);
        const std::string text = sheet.text(a);
        // The value is otherwise unused; this keeps the compiler from dropping the read, as the
        // sum in shown does for the text.
        benchmark::DoNotOptimize(v);
        shown += text.size();
      }
    }
    benchmark::DoNotOptimize(shown);
  }
  // Counts cells, not rows: 100,000 rows make 400,000 items per iteration.
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_ReadEveryCellByAddress)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// What a file reader pays to fill the sheet.
void BM_FillSheet(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The book is destroyed at the end of each pass, so the time includes freeing its cells.
    auto book = FilledBook(rows);
    benchmark::DoNotOptimize(book);
  }
  state.SetItemsProcessed(state.iterations() * rows * kColumns);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_FillSheet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
