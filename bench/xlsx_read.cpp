// Reading an .xlsx workbook of 200,000 rows x 5 columns (and smaller ones, to see that the time grows
// linearly with the rows): the whole load a user waits for, from the file to a workbook in memory.
// The workbooks are written once per run with libxlsxwriter into a temporary folder, the way Excel
// stores them (shared strings, a styles part, dates as serials under a date format).
//
// Besides the benchmark: `bench_xlsx_read --write PATH [ROWS [COLUMNS]]` writes such a workbook (more
// than 5 columns repeat the five kinds, for sheets of more cells than the row limit allows),
// `--write-sparse PATH ROWS` one number per row, each in the next of 200 columns,
// `bench_xlsx_read --read PATH` loads one once into a workbook and prints the time, and `--stream PATH`
// reads it once without keeping the cells, for bench/peers/run.sh.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/xlsx_reader.h"
#include "workbook_read_bench.h"

namespace {

constexpr int kFullRows = 200000;

// Columns: a client name (text), a mobile number kept as text, an amount under #,##0.00, a date-time
// and a count; further columns repeat them in that order.
void WriteWorkbook(const std::filesystem::path& path, int rows, int columns = 5) {
  lxw_workbook* book = workbook_new(path.string().c_str());
  if (book == nullptr) throw std::runtime_error("cannot create " + path.string());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Clients");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "#,##0.00");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "m/d/yyyy h:mm");
  const char* headings[] = {"Client", "Mobile", "Amount", "Sent", "Count"};
  for (int c = 0; c < columns; ++c)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), headings[c % 5], bold);
  char text[64];
  for (int r = 1; r < rows; ++r) {
    const auto row = static_cast<lxw_row_t>(r);
    for (int c = 0; c < columns; ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      switch (c % 5) {
        case 0:
          std::snprintf(text, sizeof text, "Client %d", r % 5000);
          worksheet_write_string(sheet, row, col, text, nullptr);
          break;
        case 1:
          std::snprintf(text, sizeof text, "00919%07d", r);
          worksheet_write_string(sheet, row, col, text, nullptr);
          break;
        case 2:
          worksheet_write_number(sheet, row, col, r * 1.25, money);
          break;
        case 3:
          worksheet_write_number(sheet, row, col, 45000.0 + r / 96.0, date);
          break;
        default:
          worksheet_write_number(sheet, row, col, r % 97, nullptr);
      }
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path.string());
}

// A sparse sheet: one number per row, each row's in the next of 200 columns.
void WriteSparseWorkbook(const std::filesystem::path& path, int rows) {
  lxw_workbook* book = workbook_new(path.string().c_str());
  if (book == nullptr) throw std::runtime_error("cannot create " + path.string());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sparse");
  for (int r = 0; r < rows; ++r) {
    worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(r % 200), r, nullptr);
  }
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path.string());
}

vlrs::bench::WorkbookFixtures& TheFixtures() {
  static vlrs::bench::WorkbookFixtures fixtures(
      ".xlsx", [](const std::filesystem::path& p, int rows) { WriteWorkbook(p, rows); });
  return fixtures;
}

void BM_ReadXlsx(benchmark::State& state) {
  vlrs::bench::LoadWorkbook(state, TheFixtures());
}
BENCHMARK(BM_ReadXlsx)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(kFullRows)->Unit(benchmark::kMillisecond);

// The reader alone: cells are counted and dropped, as a streaming read does; the difference to
// BM_ReadXlsx is what building the workbook in memory costs.
using vlrs::bench::CountingSink;

void BM_StreamXlsx(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto& path = TheFixtures().of(rows);
  std::size_t cells = 0;
  for (auto _ : state) {
    CountingSink sink;
    vlrs::ReadXlsx(path, sink);
    cells = sink.cells;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
  state.counters["rows"] = rows;
}
BENCHMARK(BM_StreamXlsx)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(kFullRows)->Unit(benchmark::kMillisecond);

int StreamOnce(const std::filesystem::path& path) {
  return vlrs::bench::TimeOnce([&] {
    CountingSink sink;
    vlrs::ReadXlsx(path, sink);
    return sink.cells;
  });
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 3 && std::string(argv[1]) == "--write") {
      WriteWorkbook(argv[2], argc >= 4 ? std::atoi(argv[3]) : kFullRows, argc >= 5 ? std::atoi(argv[4]) : 5);
      return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "--write-sparse") {
      WriteSparseWorkbook(argv[2], std::atoi(argv[3]));
      return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--read") return vlrs::bench::LoadOnce(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "--stream") return StreamOnce(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
