// The do-not-send list: an import of 100,000 numbers as `vlrs do-not-send import` does it (read the
// file, check each number, add them in one transaction), and the row-wise send of 1,000,000 rows with
// an empty list against one of 100,000 numbers, read from the journal's file at the start of every
// send. The listed numbers are none of the sheet's, so both sends post every row: the difference is
// the list's whole cost. The listed send should cost at most a tenth more than the unlisted one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/do_not_send_command.h"
#include "platform/sqlite_do_not_send_list.h"
#include "send_setup.h"
#include "submit/do_not_send_check.h"

namespace {

using namespace vlrs;
using namespace vlrs::bench;

constexpr int kListed = 100'000;
constexpr int kSendRows = 1'000'000;

// A folder of its own under the system's temporary folder, removed at the end.
struct ScratchDir {
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vlrs-bench-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// n numbers in the "+44" spelling, one per line; none is one of the sheet's.
std::filesystem::path WriteNumbers(const std::filesystem::path& dir, int n) {
  const std::filesystem::path file = dir / "numbers.txt";
  std::ofstream out(file);
  for (int i = 0; i < n; ++i) out << "+44770" << (1'000'000 + i) << '\n';
  return file;
}

void BM_ImportNumbers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScratchDir dir;
  const std::filesystem::path file = WriteNumbers(dir.path, n);
  const LocalDateTime when{2026, 12, 20, 8, 0, 0};
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path journal = dir.path / ("journal-" + std::to_string(round++) + ".sqlite");
    state.ResumeTiming();
    SqliteDoNotSendList list(journal);
    std::vector<std::string> numbers;
    for (const cli::ImportedLine& line : cli::ReadImportFile(file)) {
      if (auto number = DoNotSendNumber(line.text)) numbers.push_back(std::move(*number));
    }
    const DoNotSendAddition added = list.add(numbers, "", when);
    if (added.added != static_cast<std::size_t>(n)) {
      state.SkipWithError("not every number was added");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// What every send pays before its walk: the list read from the file and its table built.
void BM_ReadList(benchmark::State& state) {
  ScratchDir dir;
  const std::filesystem::path journal = dir.path / "journal.sqlite";
  std::vector<std::string> numbers;
  for (int i = 0; i < kListed; ++i) numbers.push_back("+44770" + std::to_string(1'000'000 + i));
  SqliteDoNotSendList(journal).add(numbers, "", LocalDateTime{2026, 12, 20, 8, 0, 0});
  for (auto _ : state) {
    SqliteDoNotSendList list(journal);
    const DoNotSendCheck check(list.keys());
    benchmark::DoNotOptimize(check.listed("447700900101"));
  }
}

void BM_SendWithList(benchmark::State& state) {
  const int listed = static_cast<int>(state.range(0));
  Setup& s = SetupFor(kSendRows);
  ScratchDir dir;
  const std::filesystem::path journal = dir.path / "journal.sqlite";
  {
    SqliteDoNotSendList list(journal);
    std::vector<std::string> numbers;
    for (int i = 0; i < listed; ++i) numbers.push_back("+44770" + std::to_string(1'000'000 + i));
    list.add(numbers, "", LocalDateTime{2026, 12, 20, 8, 0, 0});
  }
  s.doNotSend->open = [journal] { return std::make_unique<SqliteDoNotSendList>(journal); };
  for (auto _ : state) {
    s.ui->clearBoxes();
    benchmark::DoNotOptimize(s.form->SendSMS());
    if (s.ui->boxes().empty() || s.ui->lastBox().text != std::to_string(kSendRows) + " SMS Messages Sent") {
      state.SkipWithError("the send did not go through");
      break;
    }
  }
  s.doNotSend->open = nullptr;
  state.SetItemsProcessed(state.iterations() * kSendRows);
}

BENCHMARK(BM_ImportNumbers)->Arg(kListed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendWithList)->Arg(0)->Arg(kListed)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
