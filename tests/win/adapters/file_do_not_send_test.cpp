/*
 * Exercises a do-not-send list kept in a text file: what it writes, what it reads back and when
 * reading fails. The tests open the list on a path in a temporary directory and mostly open that
 * path again with a new object, so that what they compare has been through the disk. Numbers are
 * matched by a normalised key, while an entry keeps the spelling it was first given. A file that
 * cannot be understood makes the constructor throw.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "support/temp_dir.h"
#include "win/file_do_not_send_list.h"

namespace vlrs::win {
namespace {

const LocalDateTime kNoon{2026, 12, 25, 12, 0, 0};

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps line ends and marks byte for byte. The unnamed stream closes at the end of
  // the statement, so the text is on the disk before a list opens it.
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Numbers(DoNotSendList& list) {
  std::vector<std::string> out;
  for (const DoNotSendEntry& e : list.entries()) out.push_back(e.number);
  return out;
}

TEST(FileDoNotSendList, ChangesAreOnTheDiskForTheNextOpenAndSpellingsAreOneNumber) {
  testing::TempDir dir;
  const auto file = dir.path() / L"do-not-send.txt";
  {
    FileDoNotSendList list(file);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written before the first change";
    // The second number is the first with 00 in place of +, so four spellings give three entries
    // and one repeat, even within one call.
    const DoNotSendAddition added = list.add(
        {"+447700900101", "00447700900101", "447700900102", "919800000001"}, "asked\tby\nSMS", kNoon);
    EXPECT_EQ(added.added, 3u);
    EXPECT_EQ(added.alreadyThere, 1u);
  }
  {
    FileDoNotSendList list(file);
    EXPECT_EQ(Numbers(list), (std::vector<std::string>{"+447700900101", "447700900102", "919800000001"}));
    // A tab parts number from note and a line end closes an entry, so a note holding both must be
    // written in a form that does not break the line.
    EXPECT_EQ(list.entries()[0].note, "asked\tby\nSMS");
    EXPECT_EQ(list.entries()[0].added, kNoon);
    EXPECT_EQ(list.keys(), (std::vector<std::string>{"447700900101", "447700900102", "919800000001"}));
    EXPECT_EQ(list.add({"447700900101"}, "", kNoon).alreadyThere, 1u);
    // Removed by another spelling; a number that only contains a listed one is another number.
    EXPECT_EQ(list.remove({"00447700900102", "4477009001"}), 1u);
  }
  FileDoNotSendList reopened(file);
  EXPECT_EQ(Numbers(reopened), (std::vector<std::string>{"+447700900101", "919800000001"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / L"do-not-send.txt.new"));
}

TEST(FileDoNotSendList, AFileKeptByHandIsRead) {
  testing::TempDir dir;
  const auto file = dir.path() / L"do-not-send.txt";
  WriteText(file,
            "\xEF\xBB\xBF# asked to be left "
            "alone\r\n+447700-900.101\r\n\r\n00447700900102\t\tcomplaint\r\n447700900102\n");
  FileDoNotSendList list(file);
  // The last line spells the second number again without its 00: it adds no key, and the earlier
  // note stays.
  EXPECT_EQ(list.keys(), (std::vector<std::string>{"447700900101", "447700900102"}));
  EXPECT_EQ(list.entries()[1].note, "complaint");
}

TEST(FileDoNotSendList, ALineWithoutANumberOrAUtf16FileStopsTheReadSayingWhy) {
  testing::TempDir dir;
  const auto file = dir.path() / L"do-not-send.txt";
  WriteText(file, "447700900101\nAnn Smith\n");
  try {
    FileDoNotSendList list(file);
    FAIL() << "read a list with a name in it";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("line 2: \"Ann Smith\" is not a mobile number"), std::string::npos)
        << e.description();
  }
  // The length 6 is given because the text holds zero bytes, at which a plain literal would end.
  // The literal is split so that no escape runs on into the digit after it.
  WriteText(file, std::string("\xFF\xFE"
                              "4\0"
                              "4\0",
                              6));
  try {
    FileDoNotSendList list(file);
    FAIL() << "read a UTF-16 file";
  } catch (const RuntimeError& e) {
    EXPECT_NE(e.description().find("save it as UTF-8 text"), std::string::npos) << e.description();
  }
}

// A process killed while saving leaves its temporary file; the list read is the last one saved whole.
TEST(FileDoNotSendList, AHalfWrittenSaveIsNotRead) {
  testing::TempDir dir;
  const auto file = dir.path() / L"do-not-send.txt";
  FileDoNotSendList(file).add({"447700900101"}, "", kNoon);
  WriteText(dir.path() / L"do-not-send.txt.new", "44770090");
  EXPECT_EQ(FileDoNotSendList(file).keys(), std::vector<std::string>{"447700900101"});
}

}  // namespace
}  // namespace vlrs::win
