// Reading an .xls workbook of 65,535 rows x 10 columns, the most an Excel 97-2003 sheet holds below its
// header row (and smaller ones, to see that the time grows linearly with the rows): the whole load a
// user waits for, from the file to a workbook in memory. The workbooks are made once per run by the
// tests' .xls writer: a text column, a number, a date under a date format and seven numbers as MULRK.
//
// Besides the benchmark: `bench_xls_read --write PATH [ROWS]` writes such a workbook and
// `bench_xls_read --read PATH` loads one once and prints the time, for bench/peers/xls_run.sh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/workbook_files_disk.h"
#include "unit/files/xls_test_writer.h"

namespace {

constexpr int kFullRows = 65535;

std::string WorkbookBytes(int rows) {
  using namespace vlrs::xlstest;
  XlsBook book;
  book.globals = Rec(0x041E, Le16(164) + Str8("#,##0.00"));
  book.xfs = {{1, 0}, {0, 164}, {0, 22}};
  std::string& records = book.sheets[0].records;
  const char* headings[] = {"Client", "Mobile", "Sent", "A", "B", "C", "D", "E", "F", "G"};
  for (unsigned c = 0; c < 10; ++c) records += Rec(0x0204, CellAt(0, c, 1) + Str8(headings[c]));
  for (int r = 1; r <= rows; ++r) {
    const auto row = static_cast<unsigned>(r);
    records += Rec(0x0204, CellAt(row, 0, 0) + Str8("C" + std::to_string(r)));
    records += Rec(0x0203, CellAt(row, 1, 2) + F64(9800000000.0 + r));
    records += Rec(0x0203, CellAt(row, 2, 3) + F64(45000 + r / 1000.0));
    std::string mulrk = Le16(row) + Le16(3);
    for (unsigned c = 3; c < 10; ++c)
      mulrk += Le16(0) + Le32((static_cast<std::uint32_t>(r % 100000 + c) << 2) | 2);
    records += Rec(0x00BD, mulrk + Le16(9));
  }
  return XlsFile(book);
}

class Fixtures {
 public:
  ~Fixtures() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& of(int rows) {
    if (dir_.empty()) {
      dir_ = std::filesystem::temp_directory_path() / ("vlrs-xls-bench-" + std::to_string(std::rand()));
      std::filesystem::create_directories(dir_);
    }
    auto it = paths_.find(rows);
    if (it == paths_.end()) {
      const auto path = dir_ / ("rows" + std::to_string(rows) + ".xls");
      std::ofstream(path, std::ios::binary) << WorkbookBytes(rows);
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

void BM_ReadXls(benchmark::State& state) {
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
BENCHMARK(BM_ReadXls)->Arg(16384)->Arg(32768)->Arg(kFullRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--write") {
    const int rows = argc >= 4 ? std::atoi(argv[3]) : kFullRows;
    std::ofstream(argv[2], std::ios::binary) << WorkbookBytes(rows);
    return 0;
  }
  if (argc >= 3 && std::string(argv[1]) == "--read") {
    const auto start = std::chrono::steady_clock::now();
    vlrs::DiskWorkbookFiles files;
    auto book = files.load(argv[2], true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu cells in %.3f s\n", book->sheet(1).cellCount(), seconds);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
