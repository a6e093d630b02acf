// A sheet is parsed on the reading thread when its part is small and on a thread of its own when it
// is large, where its numbers are read by the thread that stores the cells. Every workbook here,
// written by other programs, by hand or broken on purpose, reads the same either way: the same
// sheets, cells, looks and formulas, or the same error after the same cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/xlsx_reader.h"
#include "unit/files/files_test_support.h"

namespace vlrs {
namespace {

struct Outcome {
  RecordingSink sink;
  std::string error;
  WorkbookFeatures unkept;
};

Outcome Read(const std::filesystem::path& file, std::uint64_t parseBesideFromBytes) {
  Outcome out;
  XlsxReadOptions options;
  options.parseBesideFromBytes = parseBesideFromBytes;
  try {
    out.unkept = ReadXlsx(file, out.sink, options);
  } catch (const RuntimeError& e) {
    out.error = e.what();
  }
  return out;
}

std::vector<std::filesystem::path> Workbooks() {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(FilesData(""))) {
    if (e.is_regular_file() && e.path().extension() == ".xlsx") found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SheetParseThread, EveryWorkbookReadsTheSameOnEitherThread) {
  const std::vector<std::filesystem::path> books = Workbooks();
  ASSERT_GE(books.size(), 20u);
  std::size_t cells = 0;
  for (const auto& book : books) {
    SCOPED_TRACE(book.string());
    const Outcome here = Read(book, std::numeric_limits<std::uint64_t>::max());
    const Outcome beside = Read(book, 0);
    EXPECT_EQ(beside.error, here.error);
    EXPECT_TRUE(beside.unkept == here.unkept);
    EXPECT_EQ(beside.sink.active, here.sink.active);
    ASSERT_EQ(beside.sink.sheets.size(), here.sink.sheets.size());
    for (std::size_t i = 0; i < here.sink.sheets.size(); ++i) {
      EXPECT_EQ(beside.sink.sheets[i].name, here.sink.sheets[i].name);
      EXPECT_EQ(beside.sink.sheets[i].hidden, here.sink.sheets[i].hidden);
      EXPECT_EQ(beside.sink.sheets[i].cells, here.sink.sheets[i].cells) << here.sink.sheets[i].name;
      cells += here.sink.sheets[i].cells.size();
    }
  }
  EXPECT_GE(cells, 1000u);  // the comparison saw real sheets, not only refusals
}

}  // namespace
}  // namespace vlrs
