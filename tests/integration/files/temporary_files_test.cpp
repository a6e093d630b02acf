// A save writes a temporary file beside its target; one a killed save left behind is removed by the
// next save into that folder once it is a day old, and nothing else of the folder is touched.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/memory_host.h"
#include "platform/workbook_atomic_file.h"
#include "platform/workbook_files_disk.h"
#include "support/temp_dir.h"

namespace vlrs {
namespace {

using testing::TempDir;
using testing::WriteAll;

// What a save killed between writing and renaming leaves: its temporary file, written in full.
std::filesystem::path KilledSave(const std::filesystem::path& target) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    AtomicFileReplacement file(target);
    WriteAll(file.temporaryPath(), std::string(4096, 'x'));
    const std::string name = file.temporaryPath().string();
    (void)!::write(pipeFds[1], name.data(), name.size());
    ::_exit(0);  // no commit, no destructor: as if killed
  }
  ::close(pipeFds[1]);
  std::string name;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) name.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return name;
}

void Age(const std::filesystem::path& p, std::chrono::hours age) {
  std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - age);
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TemporaryFilesTest, ASaveRemovesTheDayOldTemporaryFilesOfKilledSavesAndNothingElse) {
  TempDir dir;
  const std::filesystem::path book = dir.path() / "book.xlsx";
  const std::filesystem::path killedOld = KilledSave(book);
  const std::filesystem::path killedNew = KilledSave(dir.path() / "other.csv");
  ASSERT_TRUE(std::filesystem::exists(killedOld)) << killedOld;
  ASSERT_TRUE(IsTemporarySaveName(killedOld.filename().string())) << killedOld;
  Age(killedOld, std::chrono::hours(25));
  Age(killedNew, std::chrono::hours(23));
  // Not ours, though old: kept.
  for (const char* name :
       {".notes.tmp", "plain.0123abcd.tmp", ".book.xlsx.0123ABCD.tmp", ".book.xlsx.0123abc.tmp"}) {
    WriteAll(dir.path() / name, "keep");
    Age(dir.path() / name, std::chrono::hours(48));
  }

  MemoryApplication app;
  MemoryWorkbook& workbook = app.newWorkbook(1);
  workbook.sheet(1).setLiteralText({1, 1}, "saved");
  DiskWorkbookFiles files;
  files.save(workbook, book);

  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{".book.xlsx.0123ABCD.tmp", ".book.xlsx.0123abc.tmp", ".notes.tmp",
                                      killedNew.filename().string(), "book.xlsx", "plain.0123abcd.tmp"}));
  EXPECT_EQ(files.load(book, true)->sheet(1).text({1, 1}), "saved");
}

TEST(TemporaryFilesTest, ATargetWhoseNameFillsTheFolderEntryIsSavedAndLeavesNoTemporaryFile) {
  TempDir dir;
  MemoryApplication app;
  MemoryWorkbook& workbook = app.newWorkbook(1);
  workbook.sheet(1).setLiteralText({1, 1}, "saved");
  DiskWorkbookFiles files;
  // 255 bytes, the most a name may have; "é" is two bytes, so a cut must not split it.
  for (const std::string& stem : {std::string(250, 'b'), std::string(1, 'b') + [] {
                                    std::string s;
                                    for (int i = 0; i < 124; ++i) s += "\xC3\xA9";
                                    return s;
                                  }()}) {
    const std::filesystem::path book = dir.path() / (stem + ".xlsx");
    files.save(workbook, book);
    EXPECT_EQ(files.load(book, true)->sheet(1).text({1, 1}), "saved");
    std::filesystem::remove(book);
    EXPECT_TRUE(Names(dir.path()).empty());
  }
}

}  // namespace
}  // namespace vlrs
