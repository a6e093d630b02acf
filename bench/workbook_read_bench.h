#pragma once
// What the read benchmarks share: workbook files made once per run in a temporary folder (one per
// row count), the timed load from the file to a workbook in memory, and a single timed load for the
// scripts that compare us with other readers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/workbook_files_disk.h"
#include "platform/workbook_sink.h"

namespace vlrs::bench {

class WorkbookFixtures {
 public:
  using Writer = std::function<void(const std::filesystem::path&, int rows)>;
  // `extension` with its dot (".xls").
  WorkbookFixtures(std::string extension, Writer write)
      : extension_(std::move(extension)), write_(std::move(write)) {}
  ~WorkbookFixtures() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  WorkbookFixtures(const WorkbookFixtures&) = delete;
  WorkbookFixtures& operator=(const WorkbookFixtures&) = delete;

  const std::filesystem::path& of(int rows) {
    if (dir_.empty()) {
      dir_ = std::filesystem::temp_directory_path() /
             ("vlrs-read-bench-" + std::to_string(std::rand()) + extension_.substr(1));
      std::filesystem::create_directories(dir_);
    }
    auto it = paths_.find(rows);
    if (it == paths_.end()) {
      const auto path = dir_ / ("rows" + std::to_string(rows) + extension_);
      write_(path, rows);
      it = paths_.emplace(rows, path).first;
    }
    return it->second;
  }

 private:
  std::string extension_;
  Writer write_;
  std::filesystem::path dir_;
  std::map<int, std::filesystem::path> paths_;
};

// The whole load a user waits for, from the file to a workbook in memory; cells per second.
inline void LoadWorkbook(benchmark::State& state, WorkbookFixtures& fixtures) {
  const int rows = static_cast<int>(state.range(0));
  const auto& path = fixtures.of(rows);
  DiskWorkbookFiles files;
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

// A sink that counts the cells a reader gives and drops them: the reader's own cost.
class CountingSink : public WorkbookSink {
 public:
  void beginSheet(std::string_view) override {}
  void cell(const CellAddress&, CellData&& data) override {
    benchmark::DoNotOptimize(data);
    ++cells;
  }
  // Taken as found, so a streamed read times the reader alone.
  void foundCell(const CellAddress&, FoundCell&& found) override {
    benchmark::DoNotOptimize(found);
    ++cells;
  }
  std::size_t cells = 0;
};

// Times `read` once and prints "cells=N seconds=S" (the line the comparison scripts read).
inline int TimeOnce(const std::function<std::size_t()>& read) {
  const auto start = std::chrono::steady_clock::now();
  const std::size_t cells = read();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("cells=%zu seconds=%.3f\n", cells, seconds);
  return 0;
}

// Loads a workbook once into memory, timed; its cells over every sheet.
inline int LoadOnce(const std::filesystem::path& path) {
  std::unique_ptr<MemoryWorkbook> book;  // freed after the time is taken, as a user keeps it open
  return TimeOnce([&] {
    book = DiskWorkbookFiles().load(path, true);
    std::size_t cells = 0;
    for (int i = 1; i <= book->sheetCount(); ++i) cells += book->sheet(i).cellCount();
    return cells;
  });
}

}  // namespace vlrs::bench
