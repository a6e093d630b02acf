// Reading an .xls workbook of 65,535 rows x 10 columns, the most an Excel 97-2003 sheet holds below its
// header row (and smaller ones, to see that the time grows linearly with the rows): the whole load a
// user waits for, from the file to a workbook in memory. The workbooks are made once per run by the
// tests' .xls writer: a text column, a number, a date under a date format and seven numbers as MULRK.
//
// Besides the benchmark: `bench_xls_read --write PATH [ROWS]` writes such a workbook and
// `bench_xls_read --read PATH` loads one once and prints the time, for bench/peers/xls_run.sh, and
// `--stream PATH` reads it once without keeping the cells.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xls_reader.h"
#include "unit/files/xls_test_writer.h"
#include "workbook_read_bench.h"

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

void WriteWorkbook(const std::filesystem::path& path, int rows) {
  std::ofstream(path, std::ios::binary) << WorkbookBytes(rows);
}

void BM_ReadXls(benchmark::State& state) {
  static vlrs::bench::WorkbookFixtures fixtures(".xls", WriteWorkbook);
  vlrs::bench::LoadWorkbook(state, fixtures);
}
BENCHMARK(BM_ReadXls)->Arg(16384)->Arg(32768)->Arg(kFullRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--write") {
    const int rows = argc >= 4 ? std::atoi(argv[3]) : kFullRows;
    WriteWorkbook(argv[2], rows);
    return 0;
  }
  if (argc >= 3 && std::string(argv[1]) == "--read") return vlrs::bench::LoadOnce(argv[2]);
  if (argc >= 3 && std::string(argv[1]) == "--stream") {
    return vlrs::bench::TimeOnce([&] {
      vlrs::bench::CountingSink sink;
      vlrs::ReadXls(argv[2], sink);
      return sink.cells;
    });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
