// The writer library's own lines on standard error stay out of the user's output while it runs.
#include "platform/quiet_stderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace vlrs {
namespace {

TEST(QuietStderrTest, WhatIsPrintedWhileItLivesIsDroppedAndStandardErrorComesBackAfter) {
  testing::TempDir dir;
  const std::string captured = (dir.path() / "stderr.txt").string();
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* file = std::fopen(captured.c_str(), "w");
  ASSERT_NE(file, nullptr);
  ::dup2(::fileno(file), 2);
  std::fprintf(stderr, "before\n");
  {
    QuietStderr quiet;
    std::fprintf(stderr, "[ERROR] workbook_close(): from the library\n");
    (void)!::write(2, "raw\n", 4);
  }
  std::fprintf(stderr, "after\n");
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(file);
  EXPECT_EQ(testing::ReadAll(captured), "before\nafter\n");
}

}  // namespace
}  // namespace vlrs
