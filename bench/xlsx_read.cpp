// Reading an .xlsx workbook of 200,000 rows x 5 columns (and smaller ones, to see that the time grows
// linearly with the rows): the whole load a user waits for, from the file to a workbook in memory.
// The workbooks are written once per run with libxlsxwriter into a temporary folder, the way Excel
// stores them (shared strings, a styles part, dates as serials under a date format).
//
// Besides the benchmark: `bench_xlsx_read --write PATH [ROWS [COLUMNS]]` writes such a workbook (more
// than 5 columns repeat the five kinds, for sheets of more cells than the row limit allows),
// `bench_xlsx_read --read PATH` loads one once into a workbook and prints the time, and `--stream PATH`
// reads it once without keeping the cells, for bench/peers/run.sh.
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/workbook_files_disk.h"
#include "platform/xlsx_reader.h"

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

class Fixtures {
 public:
  ~Fixtures() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& of(int rows) {
    if (dir_.empty()) {
      dir_ = std::filesystem::temp_directory_path() / ("vlrs-xlsx-bench-" + std::to_string(std::rand()));
      std::filesystem::create_directories(dir_);
    }
    auto it = paths_.find(rows);
    if (it == paths_.end()) {
      const auto path = dir_ / ("rows" + std::to_string(rows) + ".xlsx");
      WriteWorkbook(path, rows);
      it = paths_.emplace(rows, path).first;
    }
    return it->second;
  }

 private:
  std::filesystem::path dir_;
  std::map<int, std::filesystem::path> paths_;
};

Fixtures& TheFixtures() {
  static Fixtures fixtures;
  return fixtures;
}

void BM_ReadXlsx(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto& path = TheFixtures().of(rows);
  vlrs::DiskWorkbookFiles files;
  std::size_t cells = 0;
  for (auto _ : state) {
    auto book = files.load(path, true);
    cells = book->sheet(1).cellCount();
    benchmark::DoNotOptimize(book);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
  state.counters["rows"] = rows;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadXlsx)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(kFullRows)->Unit(benchmark::kMillisecond);

// The reader alone: cells are counted and dropped, as a streaming read does; the difference to
// BM_ReadXlsx is what building the workbook in memory costs.
class CountingSink : public vlrs::WorkbookSink {
 public:
  void beginSheet(std::string_view) override {}
  void cell(const vlrs::CellAddress&, vlrs::CellData&& data) override {
    benchmark::DoNotOptimize(data);
    ++cells;
  }
  std::size_t cells = 0;
};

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

int ReadOnce(const std::filesystem::path& path, bool streamOnly) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t cells = 0;
  std::unique_ptr<vlrs::MemoryWorkbook> book;
  if (streamOnly) {
    CountingSink sink;
    vlrs::ReadXlsx(path, sink);
    cells = sink.cells;
  } else {
    vlrs::DiskWorkbookFiles files;
    book = files.load(path, true);
    for (int i = 1; i <= book->sheetCount(); ++i) cells += book->sheet(i).cellCount();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("cells=%zu seconds=%.3f\n", cells, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 3 && std::string(argv[1]) == "--write") {
      WriteWorkbook(argv[2], argc >= 4 ? std::atoi(argv[3]) : kFullRows, argc >= 5 ? std::atoi(argv[4]) : 5);
      return 0;
    }
    if (argc >= 3 && std::string(argv[1]) == "--read") return ReadOnce(argv[2], false);
    if (argc >= 3 && std::string(argv[1]) == "--stream") return ReadOnce(argv[2], true);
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
